/*
 * Drives the application delegate against fake platform seams and checks what launching does and
 * in which order, when windows are made and kept, and how reopens, menu items and waypointer URLs
 * are answered. A test seeds the fake store first, because launching reads it, then launches,
 * acts, and reads what the fakes recorded. Work that launching puts off runs only when the fake
 * queue is turned with runPending or advance. Tests that go through several launches give each one
 * a fresh platform and context, since a launch changes the store it reads.
 */
#include "shell/AppDelegate.hpp"

#include <limits>

#include "apps/InstalledAppsCatalogue.hpp"
#include "reticle/ReticleManager.hpp"
#include "shell/LoginAndWake.hpp"
#include "shell/UpdateManager.hpp"
#include "support/ContextFixture.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

// Makes its delegate lazily, so a test can seed the store and set up the fakes before the delegate
// exists. Tests that swap a service build their own AppDelegate from appDelegateServices() and
// leave this one unmade.
class AppDelegateTest : public ContextFixture {
protected:
    AppDelegate& delegate() {
        if (!delegate_) {
            delegate_ = context().makeAppDelegate();
        }
        return *delegate_;
    }

    // Turns the queue once after launching, so deferred work such as drawing the cells' icons is
    // done as well. A test that looks between the two steps calls finishLaunching itself.
    void launch() {
        delegate().finishLaunching();
        fakes.queue.runPending();
    }

    // Dereferences the gesture manager without a check, so it is called only after launch().
    ReticleManager& reticle() { return delegate().mouseGestureManager()->reticleManager(); }

    // Being a member of the derived fixture, it is destroyed before the members of the base.
    std::unique_ptr<AppDelegate> delegate_;
};

// What launching asks of the seams it calls, in order. Effects that reach the fakes between two
// calls (settings stored, the status item made, monitors installed, bookmarks resolved, icons
// drawn) are written down at the next call, before it.
class LaunchJournal : public LoginAndWake {
public:
    explicit LaunchJournal(testing::FakePlatform& fakes) : fakes_(fakes) {}

    void note(const std::string& step) {
        catchUp();
        steps.push_back(step);
    }
    // Within one catch-up the order is that of the lines below, not the order in which things
    // happened. Monitors and bookmarks that both arrive between two notes are listed monitors
    // first either way; only a note between them would tell their order.
    void catchUp() {
        // Each write becomes a step of its own, unlike the counters below, where growth of any
        // size is one step.
        for (; writesSeen_ < fakes_.store.writes.size(); ++writesSeen_) {
            steps.push_back("store " + fakes_.store.writes[writesSeen_].key);
        }
        noteGrowth(static_cast<std::size_t>(fakes_.statusBar.itemsMade), itemsSeen_, "status item");
        noteGrowth(fakes_.events.installedCount(), monitorsSeen_, "monitors started");
        noteGrowth(fakes_.bookmarks.resolveAttempts.size(), resolvesSeen_, "bookmarks restored");
        // Only the first pictures: the warm-up. The status menu's items draw some later.
        if (iconsSeen_ == 0) {
            noteGrowth(fakes_.workspace.iconRequests.size(), iconsSeen_, "icons warmed");
        }
    }

    void applyLaunchOnLogin(bool enabled) override {
        note(enabled ? "launch on login on" : "launch on login off");
    }
    // A query is not a step, so nothing is noted, and the answer stays false even after launch on
    // login was switched on.
    bool isLaunchOnLoginEnabled() const override { return false; }
    void quitRunningLauncher() override { note("quit running launcher"); }
    void updateWakeRegistration() override { note("update wake registration"); }

    // Clearing this leaves the seen counters as they are, so effects already written down do not
    // come back.
    std::vector<std::string> steps;

private:
    // Adds a single step however much the count grew: three monitors installed since the last look
    // give one "monitors started". The mark stays at the highest size seen, so a count that falls
    // and climbs back adds nothing.
    void noteGrowth(std::size_t size, std::size_t& seen, const char* step) {
        if (size > seen) {
            seen = size;
            steps.push_back(step);
        }
    }

    testing::FakePlatform& fakes_;
    std::size_t writesSeen_ = 0;
    std::size_t itemsSeen_ = 0;
    std::size_t monitorsSeen_ = 0;
    std::size_t resolvesSeen_ = 0;
    std::size_t iconsSeen_ = 0;
};

// No lastVersion is seeded, so this is a first launch, with its two reticle settings and the
// welcome window. The bookmark, the cell with an app and the launch-on-login setting are there to
// give the later steps something to do.
TEST_F(AppDelegateTest, LaunchingRunsItsThirteenStepsInOrder) {
    withReticleWindow = false;  // no panel to draw pictures of its own
    install("mail");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("mail")}});
    fakes.store.seed("bookmark-3", {{"path", "/docs/report"}});
    fakes.store.seed("launchOnLogin", true);
    fakes.store.seed("automaticUpdateChecks", true);
    LaunchJournal journal(fakes);
    auto services = context().appDelegateServices();
    services.loginAndWake = &journal;
    // Kept in a local because the replacement still has to make the real manager; calling
    // services.makeTriggerManager from inside the lambda would call the lambda again. The lambdas
    // capture by reference, so the journal and the originals are declared before the delegate that
    // uses them.
    const auto makeTriggerManager = services.makeTriggerManager;
    services.makeTriggerManager = [&] {
        journal.note("trigger manager");
        return makeTriggerManager();
    };
    const auto makeWindowController = services.makeWindowController;
    services.makeWindowController = [&](AuxiliaryWindow kind, PreferencesShell& shell) {
        journal.note(kind == AuxiliaryWindow::welcome ? "welcome window" : "another window");
        return makeWindowController(kind, shell);
    };
    AppDelegate launching(services);
    const auto menuChanges = launching.statusMenu().observeChanges([&] {
        // Changes that follow one another directly count as one rebuild, so the expected list does
        // not depend on how many notifications a rebuild sends.
        if (journal.steps.back() != "status menu rebuilt") {
            journal.note("status menu rebuilt");
        }
    });

    launching.finishLaunching();
    // Compared before the queue is turned or advanced, while the fake clock still shows the moment
    // of launching.
    EXPECT_EQ(launching.appLaunchedTime(), fakes.queue.now());
    fakes.queue.runPending();
    // Icons drawn during the turn reach the journal through this note's catch-up, so they stand
    // just before the marker. That they really wait for the turn is checked by
    // LaunchingWarmsThePicturesOfEveryConfiguredCell.
    journal.note("main queue turned");
    fakes.queue.advance(AppDelegate::firstStatusMenuRefresh);
    // Accounts for the last expected step, the second update of the wake registration.
    context().notifications().post(Notifications::gestureSelected);

    // The write of lastVersion is picked up by the launch-on-login note, so its place shows that
    // it was stored after the welcome window was asked for and before that call.
    EXPECT_EQ(journal.steps, (std::vector<std::string>{
                                 "store reticleFlags",
                                 "store reticleDisplayMinDist",
                                 "welcome window",
                                 "store lastVersion",
                                 "launch on login on",
                                 "quit running launcher",
                                 "status item",
                                 "trigger manager",
                                 "monitors started",
                                 "bookmarks restored",
                                 "update wake registration",
                                 "icons warmed",
                                 "main queue turned",
                                 "status menu rebuilt",
                                 "update wake registration",
                             }));
    // Automatic update checks were switched on at launch: the first one is due in a minute.
    EXPECT_TRUE(fakes.updateFeed.urls.empty());
    // A full delay from here is enough, whatever part of it the menu refresh has used up. One URL
    // shows that the check ran and did not repeat.
    fakes.queue.advance(UpdateManager::firstAutomaticCheckDelay);
    EXPECT_EQ(fakes.updateFeed.urls.size(), 1u);
}

// A nullopt lastVersion means that the key is not seeded at all, which differs from seeding an
// empty text.
struct VersionCase {
    std::optional<nlohmann::json> lastVersion;
    bool firstLaunch;
};

// A later launch needs a text with at most one sign followed by digits only, within signed 64
// bits. "+27" and "-3" pass, while " 27", "27.1" and "+-3" do not; 9223372036854775807 is the
// largest value that fits, and one more makes it a first launch again.
TEST_F(AppDelegateTest, OnlyAStoredWholeNumberMarksALaterLaunch) {
    const VersionCase cases[] = {
        {std::nullopt, true},
        {"abc", true},
        {"", true},
        {"+-3", true},
        {" 27", true},
        {"27.1", true},
        {"9223372036854775808", true},  // one beyond 64 bits
        {27, true},                     // not text: reads as absent
        {"+27", false},
        {"-3", false},
        {"9223372036854775807", false},
        {"30", false},
    };
    for (const auto& c : cases) {
        // Each case needs its own platform, because a launch stores a valid lastVersion and would
        // turn the following cases into later launches.
        testing::FakePlatform fresh;
        if (c.lastVersion) {
            fresh.store.seed("lastVersion", *c.lastVersion);
        }
        // Stands for a value the user has set: a first launch replaces it with 0x180000, a later
        // one leaves it alone.
        fresh.store.seed("reticleFlags", 0x40000);
        AppContext launched(fresh.platform());
        // The delegate is a temporary that is gone after this statement, so the checks below see
        // only what launching did within the call.
        launched.makeAppDelegate()->finishLaunching();
        const std::string name = c.lastVersion ? c.lastVersion->dump() : "absent";
        EXPECT_EQ(fresh.store.objectForKey("reticleFlags"), c.firstLaunch ? 0x180000 : 0x40000)
            << name;
        EXPECT_EQ(fresh.store.objectForKey("reticleDisplayMinDist").has_value(), c.firstLaunch)
            << name;
        EXPECT_EQ(fresh.windows.made.welcome, c.firstLaunch ? 1 : 0) << name;
        // Stored as text in every case, even over the number 27, so the next launch reads it as a
        // whole number and counts as a later one.
        EXPECT_EQ(fresh.store.objectForKey("lastVersion"), "30") << name;
    }
}

TEST_F(AppDelegateTest, ClosingTheWelcomeLeadsIntoThePreferencesAndTheNextLaunchShowsNoWelcome) {
    // With nothing seeded this is a first launch, which shows the welcome window and stores the
    // distance of 5.0.
    launch();
    ASSERT_NE(fakes.windows.welcome, nullptr);
    EXPECT_TRUE(fakes.windows.welcome->visible);
    EXPECT_EQ(fakes.store.objectForKey("reticleDisplayMinDist"), 5.0);

    fakes.windows.welcome->close();
    EXPECT_EQ(fakes.windows.preferences, nullptr) << "opened on the next turn of the queue";
    fakes.queue.runPending();
    ASSERT_NE(fakes.windows.preferences, nullptr);
    EXPECT_TRUE(fakes.windows.preferences->visible);

    // The same preferences, read by the next run.
    testing::FakePlatform nextRun;
    // Carries over the three values that the first launch stored; the dereference relies on all of
    // them being there. Of these, lastVersion is the one that keeps the welcome away.
    for (const char* key : {"lastVersion", "reticleFlags", "reticleDisplayMinDist"}) {
        nextRun.store.seed(key, *fakes.store.objectForKey(key));
    }
    AppContext next(nextRun.platform());
    next.makeAppDelegate()->finishLaunching();
    EXPECT_EQ(nextRun.windows.made.welcome, 0);
}

TEST_F(AppDelegateTest, ClosingOtherWindowsOpensNothing) {
    // Makes this a later launch, so no welcome window is around whose closing would open the
    // preferences.
    fakes.store.seed("lastVersion", "1");
    launch();
    delegate().openAboutWindow();
    delegate().openAppListWindow();
    fakes.windows.about->close();
    fakes.windows.appList->close();
    // The welcome opens the preferences only on a later turn, so the queue has to turn before a
    // count of 0 says anything about these windows.
    fakes.queue.runPending();
    EXPECT_EQ(fakes.windows.made.preferences, 0);
}

TEST_F(AppDelegateTest, EachWindowIsMadeOnFirstUseThenKeptAndBroughtForward) {
    fakes.store.seed("lastVersion", "1");
    launch();
    // Ties an opening method to its window kind and to the factory's counter through pointers to
    // members, so one loop can run the same checks on all four windows.
    struct Opener {
        void (AppDelegate::*open)();
        AuxiliaryWindow kind;
        const int testing::FakeWindowFactory::Counts::*made;
    };
    const Opener openers[] = {
        {&AppDelegate::openPreferencesWindow, AuxiliaryWindow::preferences,
         &testing::FakeWindowFactory::Counts::preferences},
        {&AppDelegate::openAboutWindow, AuxiliaryWindow::about,
         &testing::FakeWindowFactory::Counts::about},
        {&AppDelegate::openAppListWindow, AuxiliaryWindow::appList,
         &testing::FakeWindowFactory::Counts::appList},
        {&AppDelegate::openWelcomeWindow, AuxiliaryWindow::welcome,
         &testing::FakeWindowFactory::Counts::welcome},
    };
    for (const auto& opener : openers) {
        // Still null although earlier rounds opened other windows: opening one makes no controller
        // for the rest. For the welcome this also needs the seeded lastVersion, as a first launch
        // would have made it already.
        EXPECT_EQ(delegate().windowController(opener.kind), nullptr);
        (delegate().*opener.open)();
        WindowController* made = delegate().windowController(opener.kind);
        ASSERT_NE(made, nullptr);
        (delegate().*opener.open)();
        // The second opening has to find the same controller, with the factory's count still at 1.
        EXPECT_EQ(delegate().windowController(opener.kind), made);
        EXPECT_EQ(fakes.windows.made.*opener.made, 1);
        EXPECT_TRUE(made->window().isVisible());
    }
    // Opened twice and shown twice: a kept window is shown again on each request, not just left
    // where it is.
    EXPECT_EQ(fakes.windows.preferences->showCount, 2);
}

TEST_F(AppDelegateTest, AWindowThePlatformLacksIsAskedForAgainNextTime) {
    fakes.store.seed("lastVersion", "1");
    // The factory now has no such window to give. The delegate must not keep that empty result, or
    // the second opening below would find nothing either.
    fakes.windows.hasAppList = false;
    launch();
    delegate().openAppListWindow();
    EXPECT_EQ(delegate().windowController(AuxiliaryWindow::appList), nullptr);
    fakes.windows.hasAppList = true;
    delegate().openAppListWindow();
    ASSERT_NE(fakes.windows.appList, nullptr);
    EXPECT_TRUE(fakes.windows.appList->visible);
}

// Replaces refresh with a counter, so a renewal can be seen without any of its effects.
class CountingCatalogue : public InstalledAppsCatalogue {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(AppDelegateTest, ThePreferencesBecomingKeyRenewTheCatalogueOfInstalledApps) {
    fakes.store.seed("lastVersion", "1");
    CountingCatalogue catalogue;
    auto services = context().appDelegateServices();
    services.installedApps = &catalogue;
    AppDelegate launched(services);
    launched.finishLaunching();
    launched.openPreferencesWindow();
    launched.openAppListWindow();

    fakes.windows.preferences->becomeKey();
    fakes.windows.appList->becomeKey();
    fakes.windows.preferences->becomeKey();
    // Two of the three key events belong to the preferences. The total also shows that launching,
    // opening the windows and the app list becoming key add no refresh.
    EXPECT_EQ(catalogue.refreshes, 2);
}

// The preferences' controller is the window's content, and the delegate is the shell it asks.
TEST_F(AppDelegateTest, ThePreferencesWindowWorksTheShellsParts) {
    fakes.store.seed("lastVersion", "1");
    fakes.catalogue.apps = {{"Mail", "mail", "/apps/mail.desktop"}};
    LaunchJournal journal(fakes);
    auto services = context().appDelegateServices();
    services.loginAndWake = &journal;
    AppDelegate launched(services);
    launched.finishLaunching();
    launched.openPreferencesWindow();
    // Runs what launching and opening have queued before the journal is cleared, so that calls
    // made from there do not turn up among the checkbox steps.
    fakes.queue.runPending();
    testing::FakePreferencesView& view = fakes.windows.preferences->content;
    ASSERT_NE(view.delegate, nullptr);
    journal.steps.clear();

    // Makes no call on the journal, so its store is written down only when the next checkbox notes
    // "launch on login on".
    view.toggle(BehaviourCheckbox::hideMenuBarIcon, true);
    EXPECT_FALSE(fakes.statusBar.visible);
    view.toggle(BehaviourCheckbox::launchOnLogin, true);
    view.delegate->showInfo(InfoButton::gesture);
    view.checkboxToggled(true);
    // Launch on login is applied before its setting is stored. For waking it is the other way
    // round, as the registration is worked out from the stored settings. The info button leaves no
    // step.
    EXPECT_EQ(journal.steps,
              (std::vector<std::string>{"store hideMenuBarIcon", "launch on login on",
                                        "store launchOnLogin", "store autoRestartOnWake",
                                        "update wake registration"}));

    view.delegate->showAppList();
    ASSERT_NE(fakes.windows.appList, nullptr);
    EXPECT_TRUE(fakes.windows.appList->visible);
    EXPECT_EQ(fakes.windows.appList->content.names, (std::vector<std::string>{"Mail"}));
}

// Both results are false while the reopen comes too early; after that relaunchOpensMenu decides
// which one of them is true.
struct ReopenCase {
    double secondsAfterLaunch;
    bool relaunchOpensMenu;
    bool opensPreferences;
    bool opensMenu;
};

// The limit itself still counts as too early: at exactly 1.0 s nothing opens, at 1.5 s something
// does.
TEST_F(AppDelegateTest, ReopeningAfterTheFirstSecondOpensThePreferencesOrTheMenu) {
    const ReopenCase cases[] = {
        {0.0, false, false, false}, {0.5, true, false, false}, {1.0, false, false, false},
        {1.5, false, true, false},  {1.5, true, false, true},  {60, true, false, true},
    };
    for (const auto& c : cases) {
        testing::FakePlatform fresh;
        fresh.store.seed("lastVersion", "1");
        fresh.store.seed("relaunchOpensMenu", c.relaunchOpensMenu);
        AppContext running(fresh.platform());
        const auto launched = running.makeAppDelegate();
        launched->finishLaunching();
        fresh.queue.advance(c.secondsAfterLaunch);
        launched->applicationShouldHandleReopen();
        // Gives a queued opening time to happen. For the reopen at 0.5 s the clock moves to 1.5 s,
        // so a request that was merely put off past the first second would show up here.
        fresh.queue.advance(1);

        const std::string name = std::to_string(c.secondsAfterLaunch) +
                                 (c.relaunchOpensMenu ? " s, menu" : " s, preferences");
        EXPECT_EQ(fresh.windows.made.preferences, c.opensPreferences ? 1 : 0) << name;
        EXPECT_EQ(fresh.statusBar.clicks, c.opensMenu ? 1 : 0) << name;
    }
}

// The delegate exists, but finishLaunching has not run. Moving the clock five seconds on shows
// that no delayed opening follows either.
TEST_F(AppDelegateTest, AReopenBeforeLaunchingHasFinishedDoesNothing) {
    delegate().applicationShouldHandleReopen();
    fakes.queue.advance(5);
    EXPECT_EQ(fakes.windows.made.preferences, 0);
    EXPECT_EQ(fakes.statusBar.clicks, 0);
}

TEST_F(AppDelegateTest, TheMenusOwnItemsOpenThePreferencesAndTheAboutWindowAndQuit) {
    fakes.store.seed("lastVersion", "1");
    launch();
    const auto& items = delegate().statusMenu().items();
    // The queue was turned but not advanced by firstStatusMenuRefresh, so these are the items the
    // menu holds before its first rebuild. The assertion stops the test before an index could run
    // past the end.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, "Preferences…");
    EXPECT_EQ(items[1].title, "About Waypointer");
    EXPECT_TRUE(items[2].isSeparator);
    EXPECT_EQ(items[3].title, "Quit Waypointer");
    EXPECT_EQ(fakes.statusBar.menu, &delegate().statusMenu());

    items[0].perform();
    items[1].perform();
    EXPECT_TRUE(fakes.windows.preferences->visible);
    EXPECT_TRUE(fakes.windows.about->visible);
    // Checked before the last item is performed, so the termination counted afterwards can come
    // only from Quit.
    EXPECT_EQ(fakes.application.terminations, 0);
    items[3].perform();
    EXPECT_EQ(fakes.application.terminations, 1);
}

TEST_F(AppDelegateTest, ALaterLaunchKeepsTheUsersValues) {
    fakes.store.seed("lastVersion", "+27");
    fakes.store.seed("reticleFlags", 0x40000);
    launch();
    EXPECT_EQ(fakes.store.objectForKey("reticleFlags"), 0x40000);
    // The first launch's 5.0 is not filled in later: a key that is missing on a later launch stays
    // missing.
    EXPECT_EQ(fakes.store.objectForKey("reticleDisplayMinDist"), std::nullopt);
    EXPECT_EQ(fakes.store.objectForKey("lastVersion"), "30");
}

TEST_F(AppDelegateTest, LaunchingWarmsThePicturesOfEveryConfiguredCell) {
    withReticleWindow = false;  // no panel yet to draw anything itself
    seedCells("mainReticleSpec", {{"id", 0}, {"t", {{"stringValue", "/docs/a.txt"}, {"type", 1}}}});
    seedCells("farReticleSpec", {{"id", 1}, {"b", {{"stringValue", "/docs/b.txt"}, {"type", 1}}}});
    delegate().finishLaunching();
    // The warm-up is queued, not done within finishLaunching. Once it runs, the main reticle's
    // cell comes before the far reticle's.
    EXPECT_TRUE(fakes.workspace.iconRequests.empty());

    fakes.queue.runPending();
    EXPECT_EQ(fakes.workspace.iconRequests,
              (std::vector<std::string>{"/docs/a.txt", "/docs/b.txt"}));
}

TEST_F(AppDelegateTest, LaunchingRestoresTheBookmarksOfTheCellButtons) {
    // All three bookmarks can be resolved, so 21 is left out because of its number and not because
    // of a failure: 20 still belongs to a cell button, 21 does not.
    for (const int identifier : {0, 20, 21}) {
        const std::string path = "/docs/" + std::to_string(identifier);
        fakes.store.seed("bookmark-" + std::to_string(identifier), {{"path", path}});
        fakes.bookmarks.resolvable.insert(path);
    }
    launch();
    EXPECT_EQ(fakes.bookmarks.started, (std::vector<std::string>{"/docs/0", "/docs/20"}));
}

TEST_F(AppDelegateTest, ShowAndCloseRequestsSummonAndPerformInOrder) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    fakes.pointer.location = {500, 500};
    launch();

    delegate().handleURLs({"waypointer://show?appearDist=0"});
    EXPECT_TRUE(reticle().reticleDisplayed());
    // The event carries no position, so the pointer is moved before it is sent: from x 500 to 800
    // at the same height, straight towards the cell on the right.
    fakes.pointer.location = {800, 500};
    fakes.events.send(Event{EventType::mouseMoved, 0, 0});
    delegate().handleURLs({"waypointer://close"});
    // Turned before the checks, so that an app start still waiting in the queue is counted too.
    fakes.queue.runPending();

    EXPECT_FALSE(reticle().reticleDisplayed());
    EXPECT_EQ(launched().size(), 1u);
}

TEST_F(AppDelegateTest, CloseWithExecutingFalseClosesWithoutPerforming) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    launch();
    delegate().handleURLs({"waypointer://show?appearDist=0"});
    fakes.pointer.location = {800, 500};
    fakes.events.send(Event{EventType::mouseMoved, 0, 0});
    // Separates closing from performing: a plain close, as in the test above, starts the selected
    // app, and this one must start nothing even after the queue has turned.
    delegate().handleURLs({"waypointer://close?executing=false"});
    fakes.queue.runPending();
    EXPECT_FALSE(reticle().reticleDisplayed());
    EXPECT_TRUE(launched().empty());
}

struct UrlCase {
    const char* url;
    bool summons;
    // Empty for requests that must not summon, where there is no distance to compare.
    std::optional<float> minDist;
};

// Only a whole, finite number that is not negative replaces the stored 5.0. "%2040" decodes to "
// 40" and falls back, and so does 1e99, as a float ends near 3.4e38. A bad distance does not
// refuse the summoning; a wrong scheme, host, path or form does.
TEST_F(AppDelegateTest, ShowRequestsReadTheirDistanceStrictly) {
    fakes.store.seed("lastVersion", "1");
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    launch();
    const UrlCase cases[] = {
        {"waypointer://show", true, 5.0f},
        {"waypointer://show?appearDist=40", true, 40.0f},
        {"waypointer://show?appearDist=abc", true, 5.0f},
        {"waypointer://show?appearDist=%2040", true, 5.0f},  // leading white space
        {"waypointer://show?appearDist=40px", true, 5.0f},
        {"waypointer://show?appearDist", true, 5.0f},
        {"waypointer://show?appearDist=+40", true, 40.0f},
        {"waypointer://show?appearDist=-40", true, 5.0f},
        {"waypointer://show?appearDist=nan", true, 5.0f},
        {"waypointer://show?appearDist=inf", true, 5.0f},
        {"waypointer://show?appearDist=1e99", true, 5.0f},  // beyond a float
        {"waypointer://show?appearDist=+-40", true, 5.0f},
        {"waypointer://SHOW", true, 5.0f},            // hosts are case-insensitive
        {"waypointer://show/", false, std::nullopt},  // a path
        {"waypointer://open?appearDist=1", false, std::nullopt},
        {"waypointer:show", false, std::nullopt},
        {"http://show", false, std::nullopt},
        {"waypointer://evil@show:99", false, std::nullopt},
        {"not a url", false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the last line examined below belongs to this request.
        fakes.log.lines.clear();
        delegate().handleURLs({c.url});
        EXPECT_EQ(reticle().cursorOrigin().has_value(), c.summons) << c.url;
        if (c.minDist) {
            EXPECT_EQ(reticle().minDist(), *c.minDist) << c.url;
        }
        // A request that is not carried out is never ignored silently.
        const bool logged = !fakes.log.lines.empty() &&
                            fakes.log.lines.back().message.find(c.url) != std::string::npos;
        // A summoning with an unreadable distance counts as carried out, so its URL must not be in
        // the last log line.
        EXPECT_EQ(logged, !c.summons) << c.url;
        // Ends the summoning before the next case. Otherwise the cursor origin left by "SHOW"
        // would still be set when the refused "show/" is checked.
        delegate().handleURLs({"waypointer://close?executing=false"});
    }
}

// Whatever number is stored, reading and using it is well defined (a sanitizer run checks
// that), and a summoning still runs from start to end.
TEST_F(AppDelegateTest, ExtremeStoredNumbersStillLetASummoningRun) {
    const char* const numericKeys[] = {
        "safeAreaSize",         "reticleDisplayMinDist", "firstRingDist",    "outerSafeArea",
        "reticleMouseButton",   "reticleFlags",          "hoverMillis",      "folderLabel",
        "bookmarkLoadAttempts", "bookmarkRetryDelay",    "restToOneTouches", "triggerDistance",
        "restartOnWakeDelay",   "arrowKeysDisplays",
    };
    // The unsigned maximum does not fit a signed 64-bit integer, and 1e308 in either direction is
    // beyond both integers and floats, so conversions are tried well outside their ranges.
    const nlohmann::json extremes[] = {std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::uint64_t>::max(), -1e308, 1e308};
    for (const auto& extreme : extremes) {
        testing::FakePlatform fresh;
        for (const char* key : numericKeys) {
            fresh.store.seed(key, extreme);
        }
        fresh.store.seed("lastVersion", "1");
        // install and seedCells take no platform, so the cell and its app are set directly on this
        // fresh one.
        fresh.store.seed("mainReticleSpec", R"({"id":0,"r":{"stringValue":"right","type":0}})");
        fresh.workspace.installedApps["right"] = "/apps/right.desktop";
        AppContext context(fresh.platform());
        const auto launched = context.makeAppDelegate();
        launched->finishLaunching();

        fresh.pointer.location = {500, 500};
        // Presses and releases a mouse button first, so the mouse trigger also meets the extreme
        // settings before the URL summons.
        for (const EventType type : {EventType::otherMouseDown, EventType::otherMouseUp}) {
            fresh.events.send(Event{type, 0, 2});
        }
        launched->handleURLs({"waypointer://show?appearDist=0"});
        for (const double x : {600.0, 601.0}) {
            fresh.pointer.location = {x, 500};
            fresh.events.send(Event{EventType::mouseMoved, 0, 0});
            fresh.events.send(Event{EventType::otherMouseDragged, 0, 2});
        }
        // Lets timers that fall due within a minute run while the reticle is summoned, and again
        // after the close.
        fresh.queue.advance(60);
        launched->handleURLs({"waypointer://close"});
        fresh.queue.advance(60);
        EXPECT_FALSE(fresh.window.visible) << extreme;
        EXPECT_FALSE(launched->mouseGestureManager()->reticleManager().cursorOrigin()) << extreme;
    }
}

TEST_F(AppDelegateTest, RequestsBeforeLaunchingFinishedAreAppliedAfterwards) {
    // Arrives when the delegate is made but not launched. It has to be kept until launching has
    // finished and then carried out, not dropped.
    delegate().handleURLs({"waypointer://show?appearDist=0"});
    launch();
    EXPECT_TRUE(reticle().reticleDisplayed());
}

}  // namespace
}  // namespace waypointer
