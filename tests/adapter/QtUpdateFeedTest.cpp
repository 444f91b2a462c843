/*
 * Checks how update feeds answer: each request gets either a document or an error through its
 * callback, once the event loop runs. The tests write small feed files into a temporary folder,
 * turn their paths into URLs and pass these to a shared helper that waits for the answer. The same
 * helper serves both feed classes, since it takes the UpdateFeed interface.
 */
#include "network/QtUpdateFeed.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "DesktopSession.hpp"
#include "shell/NetworkModuleUpdateFeed.hpp"

namespace waypointer::testing {

using linux_platform::NetworkModuleUpdateFeed;
using linux_platform::QtUpdateFeed;
using testing_support::waitUntil;

namespace {

struct Answer {
    std::optional<std::string> document;
    std::string error;
};

// Fetches the URL and waits for the answer.
std::optional<Answer> fetch(UpdateFeed& feed, const std::string& url) {
    // Stays empty if the wait gives up, which callers can tell from an answer that carries only an
    // error.
    std::optional<Answer> answer;
    // Declared after answer, so it is destroyed before the variable its callback writes to.
    const Subscription request =
        feed.fetch(url, [&](const std::optional<std::string>& document, const std::string& error) {
            answer = Answer{document, error};
        });
    EXPECT_FALSE(answer) << "answered before the main loop turned";
    waitUntil([&] { return answer.has_value(); });
    return answer;
}

std::string fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString().toStdString();
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, not the
// calling test. The file is flushed and closed on return, so a fetch that follows reads all the
// bytes.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(QtUpdateFeed, ReadsALocalFeedAndTellsWhyOneCannotBeRead) {
    QTemporaryDir folder;
    const QString feedFile = folder.filePath(QStringLiteral("release feed.json"));
    const QByteArray document = R"({"version": "9.0.0", "url": "https://example.org/"})";
    write(feedFile, document);
    const QString hugeFile = folder.filePath(QStringLiteral("huge.json"));
    // One byte over the limit, the smallest size that must be refused.
    write(hugeFile, QByteArray(QtUpdateFeed::maximumSize + 1, ' '));
    QtUpdateFeed feed;

    const auto read = fetch(feed, fileUrl(feedFile));
    ASSERT_TRUE(read && read->document) << (read ? read->error : "no answer");
    EXPECT_EQ(*read->document, document.toStdString());

    for (const std::string& unreadable :
         {fileUrl(folder.filePath(QStringLiteral("missing.json"))), fileUrl(hugeFile),
          std::string("ftp://example.org/feed.json"), std::string("not a url at all")}) {
        const auto failed = fetch(feed, unreadable);
        ASSERT_TRUE(failed) << unreadable;
        EXPECT_FALSE(failed->document) << unreadable;
        EXPECT_FALSE(failed->error.empty()) << unreadable;
    }
    // The size refusal must name its reason, not just give some error text.
    EXPECT_NE(fetch(feed, fileUrl(hugeFile))->error.find("larger"), std::string::npos);
}

TEST(QtUpdateFeed, ARequestWhoseSubscriptionEndedIsNeverAnswered) {
    QTemporaryDir folder;
    const QString feedFile = folder.filePath(QStringLiteral("feed.json"));
    write(feedFile, "{}");
    QtUpdateFeed feed;
    int answers = 0;
    // One URL would yield a document and the other an error, so cancelling has to silence both
    // kinds of answer.
    for (const std::string& url : {fileUrl(feedFile), std::string("ftp://example.org/")}) {
        feed.fetch(url, [&](const std::optional<std::string>&, const std::string&) { ++answers; })
            .cancel();
    }
    // A later request's answer shows the loop has turned past the ended ones.
    ASSERT_TRUE(fetch(feed, fileUrl(feedFile)));
    EXPECT_EQ(answers, 0);
}

// The program's feed is the network module's, which it loads at the first request.
TEST(QtUpdateFeed, TheProgramsFeedIsTheNetworkModulesLoadedAtTheFirstRequest) {
    QTemporaryDir folder;
    const QString feedFile = folder.filePath(QStringLiteral("feed.json"));
    write(feedFile, R"({"version": "9.0.0"})");
    NetworkModuleUpdateFeed feed;

    // The second round asks the same feed object again, after the first has already made it load
    // the module.
    for (int request = 0; request < 2; ++request) {
        const auto read = fetch(feed, fileUrl(feedFile));
        ASSERT_TRUE(read && read->document) << (read ? read->error : "no answer");
        EXPECT_EQ(*read->document, R"({"version": "9.0.0"})");
    }
}

}  // namespace
}  // namespace waypointer::testing
