/*
 * Checks how release information is read, compared with the running version and reported to the
 * user. The first tests cover the parsers for version numbers and feed documents by themselves.
 * The others run an update manager over a fake feed: a check leaves a request pending, the test
 * answers or fails it, and the outcome is read from the fake window, the log and the stored
 * setting. Automatic checks are driven by moving the fake queue's clock.
 */
#include "shell/UpdateManager.hpp"

#include <gtest/gtest.h>

#include "settings/Defaults.hpp"
#include "shell/AboutViewController.hpp"
#include "shell/AppContext.hpp"
#include "shell/ReleaseFeed.hpp"
#include "shell/VersionNumber.hpp"
#include "testing/FakePlatform.hpp"
#include "testing/FakePreferencesShell.hpp"

namespace waypointer {
namespace {

const std::string ownFeed = "https://example.org/waypointer/release.json";

// The version is pasted in without escaping, so it must not contain quotes or backslashes.
// feed("1.5") gives an object with the version "1.5" and a fixed download page.
std::string feed(const std::string& version) {
    return R"({"version": ")" + version + R"(", "url": "https://example.org/download"})";
}

// A running program at version 1.4.0 (build 57) over fake services.
class UpdateManagerTest : public ::testing::Test {
protected:
    UpdateManagerTest() : platform_(platform()), context(platform_) {}

    // The texts expected in the tests are built from these values: "1.4.0" and "57" become
    // "Version 1.4.0 (57)" in the about window.
    Platform platform() {
        Platform platform = fakes.platform();
        platform.conventions.bundleShortVersion = "1.4.0";
        platform.conventions.bundleVersion = "57";
        platform.conventions.humanReadableCopyright = "© 2024 Waypointer's makers";
        platform.conventions.website = "https://example.org/waypointer/";
        platform.conventions.updateFeedURL = ownFeed;
        return platform;
    }

    UpdateManager& updates() { return context.updateManager(); }
    const std::vector<UpdateReport>& shown() const { return fakes.updateWindow.shown; }

    // The order of these three members matters: platform_ is made from fakes, and context from
    // platform_. Members are initialised in the order they are declared, whatever the
    // constructor's list says, and destroyed in reverse.
    testing::FakePlatform fakes;
    Platform platform_;
    AppContext context;
};

TEST(VersionNumber, ReadsDottedWholeNumbersAndComparesThemNumberByNumber) {
    // Dereferences the result unchecked, so it is for well-formed text; malformed text goes
    // through the loop below.
    const auto v = [](std::string_view text) { return *VersionNumber::parse(text); };
    // 4 is less than 10 as a number, while a comparison of the texts would put "1.4.0" after
    // "1.10".
    EXPECT_LT(v("1.4.0"), v("1.10"));
    EXPECT_LT(v("1.4"), v("1.4.1"));
    EXPECT_EQ(v("1.4"), v("1.4.0.0"));
    EXPECT_GT(v("2"), v("1.99.99"));
    // The larger one is 2^64 - 1, the highest value of an unsigned 64-bit number. One more is in
    // the malformed list below: it has to be refused, not wrapped round to 0.
    EXPECT_LT(v("18446744073709551614"), v("18446744073709551615"));
    for (const char* malformed : {"", "1.", ".1", "1..2", "v1.2", "1.2-beta", "+1", "-1", " 1",
                                  "1.2 ", "18446744073709551616", "1,2"}) {
        EXPECT_FALSE(VersionNumber::parse(malformed)) << '"' << malformed << '"';
    }
}

TEST(ReleaseFeed, TakesAnObjectWithAWellFormedVersionAndAWebPage) {
    // The member "notes" is not one the reader needs, and its presence does not spoil the
    // document.
    const auto parsed = ReleaseFeed::parse(
        R"({"version": "2.0.1", "url": "https://example.org/dl", "notes": "faster"})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->version, "2.0.1");
    EXPECT_EQ(parsed->downloadPage, "https://example.org/dl");
    EXPECT_TRUE(ReleaseFeed::parse(R"({"version": "2", "url": "HTTP://example.org/"})"));

    // In turn: text that is no JSON object, a version that is absent, not a string or not dotted
    // numbers, and a page that is absent or no web address with a host. The literal with the
    // script address needs the delimiter x because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string.
    for (const char* malformed : {
             "",
             "not json",
             "[]",
             R"("2.0")",
             R"({"url": "https://example.org/dl"})",
             R"({"version": 2, "url": "https://example.org/dl"})",
             R"({"version": "two", "url": "https://example.org/dl"})",
             R"({"version": "2.0"})",
             R"({"version": "2.0", "url": "file:///home/someone/run.sh"})",
             R"x({"version": "2.0", "url": "javascript:alert(1)"})x",
             R"({"version": "2.0", "url": "https://"})",
             R"({"version": "2.0", "url": "see the web site"})",
         }) {
        EXPECT_FALSE(ReleaseFeed::parse(malformed)) << malformed;
    }
}

struct FeedCase {
    std::string document;
    UpdateReport report;
};

TEST_F(UpdateManagerTest, ACheckTheUserAskedForAlwaysReportsWhatItFound) {
    // 1.10 is newer than 1.4.0, 1.4 is equal to it and 1.3.9 is older. The last two are reported
    // alike, with the running version in the text rather than the one in the feed.
    const FeedCase cases[] = {
        {feed("1.10"),
         {"Waypointer 1.10 is available",
          "You have version 1.4.0. Download the new version from its page and install it the "
          "way you installed this one.",
          "https://example.org/download"}},
        {feed("1.4"),
         {"You're up to date", "Waypointer 1.4.0 is the newest version available.", std::nullopt}},
        {feed("1.3.9"),
         {"You're up to date", "Waypointer 1.4.0 is the newest version available.", std::nullopt}},
        {"<html>Not found</html>",
         {"Waypointer could not check for updates",
          "The release information at " + ownFeed + " is not in the expected form.", std::nullopt}},
    };
    for (const auto& c : cases) {
        fakes.updateWindow.shown.clear();
        updates().checkForUpdates();
        // The check is not finished until the feed answers. A true result says a request was
        // waiting, so each round must have sent its own.
        ASSERT_TRUE(fakes.updateFeed.answer(c.document));
        EXPECT_EQ(shown(), std::vector<UpdateReport>{c.report}) << c.document;
    }
    EXPECT_EQ(fakes.updateFeed.urls, std::vector<std::string>(4, ownFeed));
}

TEST_F(UpdateManagerTest, AFeedThatCannotBeReadIsShownWithTheReasonAndLogged) {
    updates().checkForUpdates();
    fakes.updateFeed.fail("Host example.org not found");
    // The reason from the feed is put into the sentence and a full stop added; the log carries the
    // same sentence after its prefix.
    EXPECT_EQ(shown(), (std::vector<UpdateReport>{
                           {"Waypointer could not check for updates",
                            "The release information could not be read: Host example.org not "
                            "found.",
                            std::nullopt}}));
    ASSERT_EQ(fakes.log.lines.size(), 1u);
    EXPECT_EQ(fakes.log.lines[0].message,
              "com-quillbyte-Waypointer update check failed: The release information could not "
              "be read: Host example.org not found.");
}

TEST_F(UpdateManagerTest, TheFeedSettingTakesThePlaceOfTheProgramsOwnFeed) {
    fakes.store.seed("updateFeedURL", "file:///tmp/feed.json");
    updates().checkForUpdates();
    fakes.store.seed("updateFeedURL", "");
    UpdateManager fresh(UpdateManager::Services{fakes.queue, context.defaults(), fakes.updateFeed,
                                                fakes.updateWindow, fakes.log,
                                                platform_.conventions});
    // Still one address: making a second manager does not by itself fetch anything.
    EXPECT_EQ(fakes.updateFeed.urls, std::vector<std::string>{"file:///tmp/feed.json"});
    context.defaults().updateFeedURL().setValue("");
    EXPECT_EQ(fresh.feedURL(), ownFeed);
}

TEST_F(UpdateManagerTest, AskingAgainWhileACheckRunsWaitsForThatCheck) {
    updates().setAutomaticallyChecksForUpdates(true);
    fakes.queue.advance(UpdateManager::firstAutomaticCheckDelay);
    ASSERT_EQ(fakes.updateFeed.pendingCount(), 1u);
    // Both requests join the automatic check that is already out, so one answer settles all three
    // and a single report is shown.
    updates().checkForUpdates();
    updates().checkForUpdates();
    EXPECT_EQ(fakes.updateFeed.pendingCount(), 1u);

    // The feed offers nothing newer, which an automatic check alone would pass over in silence.
    // That a report appears shows that the user's request changed how the running check ends.
    fakes.updateFeed.answer(feed("1.4.0"));
    EXPECT_EQ(shown().size(), 1u) << "the user asked: the automatic check's answer is shown";
}

TEST_F(UpdateManagerTest, AutomaticChecksRunAMinuteAfterTheyAreSwitchedOnThenDaily) {
    updates().setAutomaticallyChecksForUpdates(false);
    fakes.queue.advance(3 * UpdateManager::automaticCheckInterval);
    EXPECT_TRUE(fakes.updateFeed.urls.empty());

    updates().setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(fakes.store.objectForKey("automaticUpdateChecks"), true);
    // One second short of the delay nothing has been asked; the next second brings the request.
    fakes.queue.advance(UpdateManager::firstAutomaticCheckDelay - 1);
    EXPECT_EQ(fakes.updateFeed.urls.size(), 0u);
    fakes.queue.advance(1);
    EXPECT_EQ(fakes.updateFeed.urls.size(), 1u);
    // The check has to be answered before the interval passes, since a check that is still running
    // is not started a second time.
    fakes.updateFeed.answer(feed("1.4.0"));
    fakes.queue.advance(UpdateManager::automaticCheckInterval);
    EXPECT_EQ(fakes.updateFeed.urls.size(), 2u);
    fakes.updateFeed.fail("Network unreachable");
    // Two automatic checks have ended by now, one up to date and one failed. Neither opens a
    // window, but the failure is logged.
    EXPECT_TRUE(shown().empty()) << "unasked, only a newer release is worth a window";
    EXPECT_EQ(fakes.log.lines.size(), 1u);

    fakes.queue.advance(UpdateManager::automaticCheckInterval);
    fakes.updateFeed.answer(feed("1.5"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].headline, "Waypointer 1.5 is available");

    // Switching off also has to stop the check already due a day after the last one: the count of
    // requests stays at 3.
    updates().setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(fakes.store.objectForKey("automaticUpdateChecks"), false);
    fakes.queue.advance(3 * UpdateManager::automaticCheckInterval);
    EXPECT_EQ(fakes.updateFeed.urls.size(), 3u);
}

TEST_F(UpdateManagerTest, AnAnswerNoLongerAwaitedIsDropped) {
    {
        // The inner scope destroys the manager while its request is still out.
        UpdateManager shortLived(UpdateManager::Services{fakes.queue, context.defaults(),
                                                         fakes.updateFeed, fakes.updateWindow,
                                                         fakes.log, platform_.conventions});
        shortLived.checkForUpdates();
    }
    // The feed still holds the request and accepts the answer. Version 9 is newer than 1.4.0, so a
    // report would be shown if the answer reached anyone; it must also not touch the destroyed
    // manager.
    EXPECT_TRUE(fakes.updateFeed.answer(feed("9")));
    EXPECT_TRUE(shown().empty());
}

TEST_F(UpdateManagerTest, TheAboutWindowShowsTheVersionAndWorksTheUpdateControls) {
    // Seeded before the controller is made, because the window is expected to open with the
    // automatic checks switched on.
    fakes.store.seed("automaticUpdateChecks", true);
    testing::FakePreferencesShell shell;
    auto controller = context.makeWindowController(AuxiliaryWindow::about, shell);
    ASSERT_NE(controller, nullptr);
    // The fake window is fetched after the controller has been made and checked, as making it is
    // what fills the window in.
    testing::FakeAboutWindow& window = *fakes.windows.about;
    EXPECT_EQ(window.versionText, "Version 1.4.0 (57)");
    EXPECT_EQ(window.copyrightText, "© 2024 Waypointer's makers");
    EXPECT_EQ(window.website, "https://example.org/waypointer/");
    EXPECT_TRUE(window.automaticChecksOn);
    EXPECT_NE(dynamic_cast<AboutViewController*>(controller->contentViewController()), nullptr);

    // Two toggles lead back to the start, and the setting is written at each of them.
    window.toggleAutomaticChecks();
    EXPECT_EQ(fakes.store.objectForKey("automaticUpdateChecks"), false);
    window.toggleAutomaticChecks();
    EXPECT_EQ(fakes.store.objectForKey("automaticUpdateChecks"), true);

    window.pressCheckForUpdates();
    // Being up to date is reported here although automatic checks are on: the button counts as the
    // user asking.
    fakes.updateFeed.answer(feed("1.4.0"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].headline, "You're up to date");
}

}  // namespace
}  // namespace waypointer
