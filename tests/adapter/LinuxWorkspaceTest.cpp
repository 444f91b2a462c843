/*
 * Drives the Linux workspace against a real display: it launches fixture programs or creates bare
 * windows, then checks what the workspace lists as running, what is frontmost and what its
 * observers hear. Programs note their starts in a log, which shows how often a launch really
 * happened and which path was handed over. Processes, windows and activations change
 * asynchronously, so the tests poll with waitUntil before they rely on a new state. Several tests
 * first bring another application forward or wait for a known desktop, so that the final check
 * cannot pass on the state left by the launch.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DesktopSession.hpp"
#include "WorkspaceTestFixture.hpp"

// POSIX leaves it to the program to declare this variable; no header is required to.
extern char** environ;

namespace waypointer::testing {

using testing_support::waitUntil;

namespace {

namespace fs = std::filesystem;

using LinuxWorkspaceTest = WorkspaceTestFixture;

// Builds the argument or environment array that posix_spawn expects, ended by a null pointer. The
// pointers lead into the strings of texts, so texts must outlive the result and must not be
// changed while it is in use. It is taken by non-const reference because the array holds char*
// rather than const char*.
std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The fixture program started directly by the test, with extra environment variables, and
// stopped when the test ends.
struct ChildFixture {
    ChildFixture(const std::string& windowClass, std::vector<std::string> environment) {
        // The inherited variables go after the test's own, so a lookup from the front finds the
        // test's value if a name occurs twice. The vector is taken by value and can grow here
        // without touching the caller's.
        for (char** variable = environ; *variable; ++variable) {
            environment.emplace_back(*variable);
        }
        // The log is named after the window class, so Inheritor writes to Inheritor.log under the
        // environment's root.
        std::vector<std::string> arguments = {
            WAYPOINTER_FIXTURE_APP, "--class", windowClass, "--record",
            (WorkspaceTestEnvironment::instance().root() / (windowClass + ".log")).string()};
        // posix_spawn returns an error number instead of setting errno, so 0 means success. Both
        // temporary arrays live until the call has returned, which is as long as they are needed.
        EXPECT_EQ(posix_spawn(&processId, arguments.front().c_str(), nullptr, nullptr,
                              nullTerminated(arguments).data(), nullTerminated(environment).data()),
                  0);
    }
    ~ChildFixture() {
        // A processId of 0 must not get through: kill would signal the test's own process group.
        // Waiting after SIGTERM reaps the child, so no zombie is left for later tests to come
        // across.
        if (processId > 0) {
            kill(processId, SIGTERM);
            waitpid(processId, nullptr, 0);
        }
    }

    pid_t processId = 0;
};

TEST_F(LinuxWorkspaceTest, LaunchesAnApplicationOnceAndReopensItWhileItRuns) {
    // The launch result already carries the process ID, and the running list must later report the
    // same one. For both, bundlePath is the path of the desktop entry, not of the program it
    // starts.
    const LaunchResult first = open("test.alpha");
    ASSERT_FALSE(first.error) << *first.error;
    ASSERT_TRUE(first.application);
    EXPECT_GT(first.application->processIdentifier, 0);
    EXPECT_EQ(first.application->bundleIdentifier, "test.alpha");
    EXPECT_EQ(first.application->bundlePath, environment().entryPath("test.alpha").string());

    ASSERT_TRUE(waitUntil([&] { return running("test.alpha").has_value(); }));
    const auto alpha = running("test.alpha");
    EXPECT_EQ(alpha->processIdentifier, first.application->processIdentifier);
    EXPECT_EQ(alpha->localizedName, "Alpha");
    EXPECT_EQ(alpha->bundlePath, environment().entryPath("test.alpha").string());
    EXPECT_EQ(alpha->activationPolicy, ActivationPolicy::regular);

    // Beta takes the front first; otherwise Alpha could still be frontmost from its own launch and
    // the check after reopening would prove nothing.
    ASSERT_TRUE(launchAndWait("betaapp"));
    const LaunchResult again = open("test.alpha");
    ASSERT_TRUE(again.application);
    EXPECT_EQ(again.application->processIdentifier, first.application->processIdentifier);
    EXPECT_TRUE(waitUntil([&] { return isFrontmost("test.alpha"); }));
    // Comparing the whole log shows that reopening started nothing: a second process would have
    // added another "started" line with its own ID.
    EXPECT_EQ(environment().recordedStarts("test.alpha"),
              std::vector<std::string>{"started " +
                                       std::to_string(first.application->processIdentifier)});
}

// Choosing an application again while it starts must not start a second instance: it
// counts as running from the launch on, and is brought forward once its window appears.
TEST_F(LinuxWorkspaceTest, AnApplicationStillStartingRunsAndComesForwardWhenItsWindowAppears) {
    const LaunchResult first = open("test.slow");
    ASSERT_TRUE(first.application);
    // Read at once, without waitUntil, because the application has to count as running as soon as
    // the launch is reported.
    const auto starting = running("test.slow");
    ASSERT_TRUE(starting) << "not running while it starts";
    EXPECT_EQ(starting->processIdentifier, first.application->processIdentifier);

    ASSERT_TRUE(launchAndWait("betaapp"));
    const LaunchResult again = open("test.slow");
    ASSERT_TRUE(again.application);
    EXPECT_EQ(again.application->processIdentifier, first.application->processIdentifier);

    // The signal is the cue after which the window is expected. Beta is in front by then, so
    // test.slow can become frontmost only if the request made before the window existed was
    // remembered.
    kill(static_cast<pid_t>(first.application->processIdentifier), SIGUSR1);
    EXPECT_TRUE(waitUntil([&] {
        return !display_.windowsOfProcess(first.application->processIdentifier).empty() &&
               isFrontmost("test.slow");
    }));
    EXPECT_EQ(environment().recordedStarts("test.slow").size(), 1u);
}

TEST_F(LinuxWorkspaceTest, AnApplicationThatEndsWhileStartingNoLongerRuns) {
    const LaunchResult launched = open("test.slow");
    ASSERT_TRUE(launched.application);
    ASSERT_TRUE(running("test.slow"));
    // The process is ended without having been told to show its window, so the end of the process
    // itself must take it off the running list; there is no closing window to go by.
    kill(static_cast<pid_t>(launched.application->processIdentifier), SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return !running("test.slow"); }));
}

TEST_F(LinuxWorkspaceTest, ReportsLaunchFailuresThroughTheCompletion) {
    // A failed launch gives no application and an error text that is not empty. The assertion on
    // error guards the dereference after it, and bundleId in the messages tells which of the four
    // cases failed.
    for (const std::string bundleId : {"odd.noexec", "odd.hidden", "odd.broken", "not.installed"}) {
        const LaunchResult result = open(bundleId);
        EXPECT_FALSE(result.application) << bundleId;
        ASSERT_TRUE(result.error) << bundleId;
        EXPECT_FALSE(result.error->empty()) << bundleId;
    }
}

TEST_F(LinuxWorkspaceTest, GathersWindowsIntoTheirApplications) {
    const std::uint32_t ownProcess = getpid();
    // These windows are created by the test without any launch, so the workspace has only their
    // properties to go by. The first one has an instance and class name unrelated to Gamma, which
    // leaves the GTK application ID to identify it.
    display_.createWindow(
        {.instanceName = "whatever", .className = "Whatever", .gtkApplicationId = "test.gamma"});
    display_.createWindow({.instanceName = "alphawindow", .className = "Other"});
    display_.createWindow({.instanceName = "betaapp", .className = "BETAAPP"});
    display_.createWindow({.instanceName = "stranger", .className = "Stranger"});
    display_.createWindow({.instanceName = "stranger", .className = "Stranger"});
    display_.createWindow({.instanceName = "panel", .className = "Panel", .dock = true});
    // This window carries the test's own process ID, and is therefore expected as an accessory
    // rather than a regular application.
    display_.createWindow({.instanceName = "mine", .className = "Mine", .processId = ownProcess});

    // Takes a fresh snapshot on each call and returns a copy of the first entry with that name, or
    // nullopt, so it can be polled.
    auto withName = [this](const std::string& name) -> std::optional<RunningApplication> {
        const auto all = workspace_->runningApplications();
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& application) {
            return application.localizedName == name;
        });
        return found == all.end() ? std::nullopt : std::optional(*found);
    };
    // Mine is created last, so once it is listed the windows created before it should be listed
    // too.
    ASSERT_TRUE(waitUntil([&] { return withName("Mine").has_value(); }));

    struct Expected {
        std::string name;
        std::optional<std::string> bundleId;
        ActivationPolicy policy;
    };
    // Windows without a desktop entry have no bundle identifier and are listed under their class
    // name: "Stranger" with its capital, not the instance name "stranger". For Alpha the class is
    // "Other", so the instance part has to make the match.
    const std::vector<Expected> table = {
        {"Gamma", "test.gamma", ActivationPolicy::regular},  // GTK application ID
        {"Alpha", "test.alpha", ActivationPolicy::regular},  // StartupWMClass, instance part
        {"Beta", "betaapp", ActivationPolicy::regular},      // desktop ID equal to the class
        {"Stranger", std::nullopt, ActivationPolicy::regular},
        {"Panel", std::nullopt, ActivationPolicy::accessory},
        {"Mine", std::nullopt, ActivationPolicy::accessory},
    };
    for (const auto& expected : table) {
        const auto application = withName(expected.name);
        ASSERT_TRUE(application) << expected.name;
        EXPECT_EQ(application->bundleIdentifier, expected.bundleId) << expected.name;
        EXPECT_EQ(application->activationPolicy, expected.policy) << expected.name;
    }
    const auto all = workspace_->runningApplications();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& app) { return app.localizedName == "Stranger"; }),
              1)
        << "two windows of one application are one running application";
    EXPECT_EQ(withName("Mine")->processIdentifier, ownProcess);
}

TEST_F(LinuxWorkspaceTest, KnowsAnApplicationByTheEntryGioStartedItFrom) {
    const auto gamma = launchAndWait("test.gamma");
    ASSERT_TRUE(gamma);
    EXPECT_EQ(gamma->localizedName, "Gamma");

    // A process that merely inherited the launch variables from its parent is not that
    // application.
    const ChildFixture inheritor(
        "Inheritor", {"GIO_LAUNCHED_DESKTOP_FILE=" + environment().entryPath("test.gamma").string(),
                      "GIO_LAUNCHED_DESKTOP_FILE_PID=1"});
    // Process 1 is init, so the PID variable can never equal the child's own ID and the inherited
    // desktop file must be ignored. What remains is the window, which gives the class name
    // Inheritor and no bundle identifier.
    ASSERT_TRUE(waitUntil([&] { return !display_.windowsOfProcess(inheritor.processId).empty(); }));
    const auto all = workspace_->runningApplications();
    // Searched by process ID, because the name and the bundle identifier are what is being tested.
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& application) {
        return application.processIdentifier == inheritor.processId;
    });
    ASSERT_NE(found, all.end());
    EXPECT_EQ(found->bundleIdentifier, std::nullopt);
    EXPECT_EQ(found->localizedName, "Inheritor");
}

TEST_F(LinuxWorkspaceTest, ActivationMakesAnApplicationFrontmostAndObserversHearOfIt) {
    const auto alpha = launchAndWait("test.alpha");
    const auto beta = launchAndWait("betaapp");
    ASSERT_TRUE(alpha && beta);

    std::vector<std::string> activated;
    auto observer = workspace_->addActivationObserver([&](const RunningApplication& app) {
        activated.push_back(app.bundleIdentifier.value_or("<none>"));
    });
    // Beta was launched last, so bringing Alpha forward is a real change.
    workspace_->activate(*alpha);
    ASSERT_TRUE(waitUntil([&] { return isFrontmost("test.alpha"); }));
    EXPECT_EQ(display_.processIdOf(display_.activeWindow()), alpha->processIdentifier);
    // Activations from the launches may still be on their way before this one.
    ASSERT_TRUE(waitUntil([&] { return !activated.empty() && activated.back() == "test.alpha"; }));
    // From here the list starts empty with Alpha in front, so the next two activations can be
    // compared as an exact sequence; a duplicate or stray notification would make it longer.
    activated.clear();

    workspace_->activate(*beta);
    ASSERT_TRUE(waitUntil([&] { return !activated.empty() && activated.back() == "betaapp"; }));
    workspace_->activate(*alpha);
    // back() needs no check for an empty list here, since the wait before it ended with betaapp in
    // the list.
    ASSERT_TRUE(waitUntil([&] { return activated.back() == "test.alpha"; }));
    EXPECT_EQ(activated, (std::vector<std::string>{"betaapp", "test.alpha"}));

    // Observers hear of an activation together: once the one still added has, the cancelled one
    // would have.
    std::vector<std::string> heardByStillAdded;
    const auto stillAdded = workspace_->addActivationObserver([&](const RunningApplication& app) {
        heardByStillAdded.push_back(app.bundleIdentifier.value_or("<none>"));
    });
    observer.cancel();
    workspace_->activate(*beta);
    ASSERT_TRUE(waitUntil(
        [&] { return !heardByStillAdded.empty() && heardByStillAdded.back() == "betaapp"; }));
    // Beta has been announced to the other observer by now. Had the cancelled one still been
    // called, its last entry would be betaapp instead of test.alpha.
    EXPECT_EQ(activated.back(), "test.alpha");
}

TEST_F(LinuxWorkspaceTest, ActivatingAWindowOnAnotherDesktopSwitchesToThatDesktop) {
    const auto alpha = launchAndWait("test.alpha");
    ASSERT_TRUE(alpha);
    const auto windows = display_.windowsOfProcess(alpha->processIdentifier);
    ASSERT_EQ(windows.size(), 1u);
    // Desktops are numbered from 0, so this is the second one. The wait also requires the window
    // to have lost the focus; otherwise the later check on the active window could pass without
    // any activation.
    display_.moveToDesktop(windows.front(), 1);
    ASSERT_TRUE(waitUntil([&] {
        return display_.desktopOf(windows.front()) == 1 &&
               display_.activeWindow() != windows.front();
    }));
    // Moving the window must not have taken the view along, or the switch checked below would
    // already have happened.
    ASSERT_EQ(display_.currentDesktop(), 0u);

    workspace_->activate(*alpha);
    EXPECT_TRUE(waitUntil([&] {
        return display_.currentDesktop() == 1 && display_.activeWindow() == windows.front();
    }));
}

TEST_F(LinuxWorkspaceTest, HideMinimisesEveryWindowAndUnhideRestoresThem) {
    const auto alpha = launchAndWait("test.alpha");
    ASSERT_TRUE(alpha);
    const auto window = display_.windowsOfProcess(alpha->processIdentifier).front();
    // A second window of the same application, matched by its class.
    const auto second =
        display_.createWindow({.instanceName = "alphawindow", .className = "AlphaWindow"});
    // The window must be in the client list before hide is called, since a window that is not yet
    // managed could be missed.
    ASSERT_TRUE(waitUntil([&] {
        const auto clients = display_.clientList();
        return std::find(clients.begin(), clients.end(), second) != clients.end();
    }));

    workspace_->hide(*alpha);
    ASSERT_TRUE(waitUntil([&] { return display_.isIconic(window) && display_.isIconic(second); }));
    // With both windows minimised, the application must still be listed, so running cannot depend
    // on a visible window.
    EXPECT_TRUE(running("test.alpha")) << "a hidden application still runs";

    workspace_->unhide(*alpha);
    ASSERT_TRUE(
        waitUntil([&] { return !display_.isIconic(window) && !display_.isIconic(second); }));

    // Reopening a minimised application brings its most recent window back to the front.
    workspace_->hide(*alpha);
    ASSERT_TRUE(waitUntil([&] { return display_.isIconic(window) && display_.isIconic(second); }));
    // Only the second window, the newer of the two, is checked after reopening; whether the first
    // one is restored as well is left open.
    EXPECT_FALSE(open("test.alpha").error);
    EXPECT_TRUE(waitUntil([&] { return !display_.isIconic(second) && isFrontmost("test.alpha"); }));
}

// An application hidden while in front leaves no window active; it must not still count as
// frontmost, or choosing it to bring it back would hide it again.
TEST_F(LinuxWorkspaceTest, WithNoActiveWindowNoApplicationIsFrontmost) {
    const auto alpha = launchAndWait("test.alpha");
    ASSERT_TRUE(alpha);
    // Alpha is the one application this test launches, so minimising it leaves no other window of
    // the test to take the focus.
    workspace_->hide(*alpha);
    ASSERT_TRUE(waitUntil([&] { return display_.activeWindow() == XCB_WINDOW_NONE; }));
    EXPECT_EQ(workspace_->frontmostApplication(), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, OpensFoldersInTheDefaultFolderApplication) {
    // The folder name contains a space, and the complete path has to arrive with it.
    const fs::path folder = environment().root() / "a folder";
    fs::create_directories(folder);
    workspace_->openPath(folder.string());

    // openPath hands back no result here, so the start log shows what was launched. Its line must
    // end with a space and the full folder path, following the "started" text and process ID.
    ASSERT_TRUE(waitUntil([&] { return !environment().recordedStarts("test.folders").empty(); }));
    const std::string started = environment().recordedStarts("test.folders").front();
    EXPECT_TRUE(started.ends_with(" " + folder.string())) << started;
    EXPECT_TRUE(waitUntil([&] { return running("test.folders").has_value(); }));
}

// The application gets the item itself: a name that is not UTF-8 reaches it byte for byte.
TEST_F(LinuxWorkspaceTest, FilesWhoseNamesAreNotUtf8ReachTheApplicationIntact) {
    // Byte 0xE9 opens a three-byte sequence in UTF-8, but a plain "s" or "." follows it, so the
    // name is invalid as UTF-8. Those same characters are not hex digits and so end each escape in
    // the literal.
    const fs::path document = environment().root() / "r\xe9sum\xe9.txt";
    // The temporary stream is closed at the end of this statement, so the file exists with its
    // content before it is opened.
    std::ofstream(document) << "cv";
    workspace_->openFiles({document.string()}, environment().entryPath("test.folders").string());

    ASSERT_TRUE(waitUntil([&] { return !environment().recordedStarts("test.folders").empty(); }));
    const std::string started = environment().recordedStarts("test.folders").front();
    EXPECT_TRUE(started.ends_with(" " + document.string())) << started;
}

TEST_F(LinuxWorkspaceTest, OpeningADesktopEntryLaunchesItsApplication) {
    workspace_->openPath(environment().entryPath("betaapp").string());
    EXPECT_TRUE(waitUntil([&] { return !environment().recordedStarts("betaapp").empty(); }));
    // Needs no waiting: an application counts as running from its launch on, and the log has just
    // shown that it started.
    EXPECT_TRUE(running("betaapp"));
}

TEST_F(LinuxWorkspaceTest, LogsAPathThatCannotBeOpened) {
    const std::string missing = (environment().root() / "missing.txt").string();
    workspace_->openPath(missing);
    // The failure arrives through the log, possibly after openPath has returned. The first message
    // must name the path, so nothing else may be logged before it.
    ASSERT_TRUE(waitUntil([&] { return !log_.messages.empty(); }));
    EXPECT_NE(log_.messages.front().find(missing), std::string::npos) << log_.messages.front();
}

}  // namespace

}  // namespace waypointer::testing
