#include "icons/LauncherEntryTree.hpp"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QVariantMap>
#include <map>

#include "DesktopSession.hpp"
#include "LauncherEntryPublisher.hpp"

namespace waypointer::testing {

using linux_platform::LauncherEntryTree;
using testing_support::waitUntil;

namespace {

QVariantMap shown(qint64 count, bool visible = true) {
    return {{QStringLiteral("count"), QVariant::fromValue(count)},
            {QStringLiteral("count-visible"), visible}};
}

// An application of the test's own that publishes unread counts on a bus connection of its
// own, which it can leave.
class Publisher : public LauncherEntryPublisher {
public:
    explicit Publisher(const QString& connectionName)
        : LauncherEntryPublisher(
              QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {}
    ~Publisher() override { leave(); }

    void update(const QString& appUri, const QVariantMap& properties) {
        announce(QStringLiteral("1"), appUri, properties);
    }
};

// The tree's items by title, with their badges, and what the tree has told.
class LauncherEntryTreeTest : public ::testing::Test {
protected:
    void watch() {
        for (const auto change : {DockChange::elementsCreated, DockChange::elementsDestroyed,
                                  DockChange::statusLabelsChanged}) {
            subscriptions.push_back(tree.addObserver(change, [this, change] { ++told[change]; }));
        }
    }

    std::map<std::string, std::optional<std::string>> items() const {
        std::map<std::string, std::optional<std::string>> found;
        const auto elements = tree.children(LauncherEntryTree::root).value();
        for (const DockElement element : elements) {
            found[tree.title(element).value()] = tree.statusLabel(element);
        }
        return found;
    }

    bool hasItem(const std::string& title) const { return items().count(title) > 0; }
    std::optional<std::string> badge(const std::string& title) const {
        const auto all = items();
        const auto found = all.find(title);
        return found == all.end() ? std::nullopt : found->second;
    }

    LauncherEntryTree tree{QDBusConnection::sessionBus()};
    std::vector<Subscription> subscriptions;
    std::map<DockChange, int> told;
};

TEST_F(LauncherEntryTreeTest, UpdatesBecomeItemsWhoseLabelIsTheShownCount) {
    watch();
    Publisher mailer(QStringLiteral("mailer"));
    mailer.update(QStringLiteral("application://org.example.Mail.desktop"), shown(3));
    mailer.update(QStringLiteral("application://org.example.Chat.desktop"), shown(120));
    // Not application entries, or counts of the wrong type: ignored.
    mailer.update(QStringLiteral("application://org.example.Bad"), shown(1));
    mailer.update(QStringLiteral("file:///org.example.Bad.desktop"), shown(1));
    mailer.update(
        QStringLiteral("application://org.example.Text.desktop"),
        {{QStringLiteral("count"), QStringLiteral("7")}, {QStringLiteral("count-visible"), true}});
    ASSERT_TRUE(waitUntil([&] { return hasItem("org.example.Text"); }));
    EXPECT_EQ(items(), (std::map<std::string, std::optional<std::string>>{
                           {"org.example.Chat", "120"},
                           {"org.example.Mail", "3"},
                           {"org.example.Text", std::nullopt}}));
    EXPECT_EQ(told[DockChange::elementsCreated], 3);

    // A hidden count and a count of 0 show nothing; a property left out keeps its value.
    mailer.update(QStringLiteral("application://org.example.Mail.desktop"), shown(3, false));
    ASSERT_TRUE(waitUntil([&] { return !badge("org.example.Mail"); }));
    EXPECT_EQ(told[DockChange::statusLabelsChanged], 1);
    mailer.update(QStringLiteral("application://org.example.Mail.desktop"),
                  {{QStringLiteral("count-visible"), true}});
    ASSERT_TRUE(waitUntil([&] { return badge("org.example.Mail") == "3"; }));
    mailer.update(QStringLiteral("application://org.example.Chat.desktop"), shown(0));
    ASSERT_TRUE(waitUntil([&] { return !badge("org.example.Chat"); }));
}

TEST_F(LauncherEntryTreeTest, APublisherChangesOnlyItsOwnStateAndTakesItAlongWhenItLeaves) {
    watch();
    const QString mail = QStringLiteral("application://org.example.Mail.desktop");
    Publisher first(QStringLiteral("first"));
    Publisher second(QStringLiteral("second"));
    first.update(mail, shown(3));
    ASSERT_TRUE(waitUntil([&] { return badge("org.example.Mail") == "3"; }));
    second.update(mail, shown(5));
    ASSERT_TRUE(waitUntil([&] { return badge("org.example.Mail") == "5"; })) << "the latest";

    // The second publisher hides its count, which leaves the first one's shown. Its later
    // update of another entry says the hiding has been handled.
    second.update(mail, shown(5, false));
    second.update(QStringLiteral("application://org.example.Chat.desktop"), shown(1));
    ASSERT_TRUE(waitUntil([&] { return hasItem("org.example.Chat"); }));
    EXPECT_EQ(badge("org.example.Mail"), "3");

    // Leaving, the second publisher takes its chat entry along; the mail item stays.
    second.update(mail, shown(9));
    ASSERT_TRUE(waitUntil([&] { return badge("org.example.Mail") == "9"; }));
    second.leave();
    ASSERT_TRUE(waitUntil([&] { return !hasItem("org.example.Chat"); }));
    EXPECT_EQ(badge("org.example.Mail"), "3");
    EXPECT_EQ(told[DockChange::elementsDestroyed], 1);

    first.leave();
    ASSERT_TRUE(waitUntil([&] { return items().empty(); }));

    // A publisher that leaves right after its update, as a one-shot script does, may be gone
    // before the tree watches it: its state goes all the same.
    Publisher oneShot(QStringLiteral("one-shot"));
    oneShot.update(QStringLiteral("application://org.example.Feed.desktop"), shown(4));
    oneShot.leave();
    ASSERT_TRUE(waitUntil([&] { return told[DockChange::elementsDestroyed] == 3; }));
    EXPECT_TRUE(items().empty());
}

TEST_F(LauncherEntryTreeTest, PublishersThatWereThereBeforeAreAskedOnce) {
    Publisher early(QStringLiteral("early"));
    early.hold(QStringLiteral("17"), QStringLiteral("application://org.example.Mail.desktop"),
               shown(7));
    early.hold(QStringLiteral("18"), QStringLiteral("application://org.example.Chat.desktop"),
               shown(2, false));
    // Nothing is watched without observers.
    early.update(QStringLiteral("application://org.example.Feed.desktop"), shown(1));

    watch();
    ASSERT_TRUE(waitUntil([&] { return items().size() == 2; }));
    EXPECT_EQ(badge("org.example.Mail"), "7");
    EXPECT_TRUE(hasItem("org.example.Chat"));
    EXPECT_FALSE(hasItem("org.example.Feed"));

    // A publisher that answered and then left takes its entries along as well.
    early.leave();
    ASSERT_TRUE(waitUntil([&] { return items().empty(); }));

    // Once nobody watches, the tree forgets and hears nothing.
    Publisher late(QStringLiteral("late"));
    late.update(QStringLiteral("application://org.example.Mail.desktop"), shown(1));
    ASSERT_TRUE(waitUntil([&] { return hasItem("org.example.Mail"); }));
    subscriptions.clear();
    EXPECT_TRUE(items().empty());
}

}  // namespace
}  // namespace waypointer::testing
