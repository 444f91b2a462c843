/*
 * Runs a Wayland end-to-end test against either sway or KWin, with SetUp choosing between them by
 * whether SWAYSOCK is set. Input goes as text lines through a fifo to one helper process, whose
 * replies collect in input.out; sync counts those replies to learn that earlier input was handled.
 * Focus is read from the record files the fixture windows write, so waits on focus need a window
 * opened with the same id first.
 */
#include "WaylandDesktop.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "FocusRecord.hpp"

namespace waypointer::e2e {

namespace {

// Ctrl + Alt + Space, held: what KWin can bind, and clear of the modifier set.
const char* const kwinTriggerShortcut = R"({"keyCode":49,"modifiers":6144})";
// These numbers go into the helper's key lines as they are: pressing leftAlt sends "key 56 1" and
// releasing it "key 56 0".
constexpr int leftControl = 29;
constexpr int leftAlt = 56;
constexpr int leftSuper = 125;
constexpr int space = 57;

}  // namespace

void WaylandDesktop::SetUp() {
    ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "run inside scripts/with-wayland-session";
    onSway_ = std::getenv("SWAYSOCK") != nullptr;
    WaypointerHome::SetUp();
    // Desktops show notifications, so what the program tells the user at start arrives as one
    // rather than in a window that would lie over what the test points at.
    notifications_ = startNotificationServer(notificationCalls());
    const auto fifo = root_ / "input.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string command = std::string("exec ") + WAYPOINTER_FIXTURE_WAYLAND_INPUT + " < " +
                                shellQuote(fifo.string()) + " > " +
                                shellQuote((root_ / "input.out").string());
    input_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command},
                                            environment(), root_ / "input.stderr");
    // Opening a fifo for writing blocks until a reader has it open, so the helper must be started
    // first. O_CLOEXEC keeps this end out of programs started later, which would otherwise hold
    // the fifo open after TearDown closes it.
    inputFifo_ = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(inputFifo_, 0);
    ASSERT_TRUE(waitFor([&] { return countLines(root_ / "input.out", "ready") == 1; }, 10,
                        "the virtual pointer and keyboard"));
    // Every test starts with the pointer at the centre of the 1280 x 800 output.
    pointerTo(640, 400);
    sync();
}

void WaylandDesktop::TearDown() {
    WaypointerHome::TearDown();
    // A failed open in SetUp leaves -1 here, which must not be closed.
    if (inputFifo_ >= 0) {
        close(inputFifo_);
    }
    input_.reset();
    notifications_.reset();
}

void WaylandDesktop::installFixtureApp(const std::string& id) {
    const std::string exec = std::string(WAYPOINTER_FIXTURE_WAYLAND_APP) + " --app-id " + id +
                             " --record " + startRecord(id).string();
    installDesktopEntry(id, id, exec, "utilities-terminal");
}

void WaylandDesktop::writePreferences(const nlohmann::json& preferences) {
    nlohmann::json withTrigger = preferences;
    // Outside sway these two values replace any the test passed, since pressTrigger sends exactly
    // this shortcut there.
    if (!onSway_) {
        withTrigger["triggerShortcut"] = kwinTriggerShortcut;
        withTrigger["triggerDownUp"] = 1;
    }
    WaypointerHome::writePreferences(withTrigger);
}

void WaylandDesktop::input(const std::string& command) {
    const std::string line = command + "\n";
    // A short write counts as a failure. The assertion leaves only this function, so the caller
    // still carries on.
    ASSERT_EQ(write(inputFifo_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
}

void WaylandDesktop::sync() {
    input("sync");
    ++syncs_;
    // Replies add up over the whole test, so the third sync waits for three "ok" lines; waiting
    // for just one would return at once on an old reply.
    waitFor([&] { return countLines(root_ / "input.out", "ok") >= syncs_; }, 10,
            "the compositor to take the input");
}

void WaylandDesktop::pointerTo(int x, int y) {
    input("abs " + std::to_string(x) + " " + std::to_string(y));
}

void WaylandDesktop::pointerBy(int dx, int dy) {
    input("rel " + std::to_string(dx) + " " + std::to_string(dy));
}

void WaylandDesktop::pressTrigger() {
    // Modifiers go down before space, so that the shortcut is complete at the moment space is
    // pressed; releaseTrigger lets go in the reverse order.
    for (const int key :
         onSway_ ? std::vector{leftAlt, leftSuper} : std::vector{leftControl, leftAlt, space}) {
        input("key " + std::to_string(key) + " 1");
    }
    sync();
}

void WaylandDesktop::releaseTrigger() {
    for (const int key :
         onSway_ ? std::vector{leftSuper, leftAlt} : std::vector{space, leftAlt, leftControl}) {
        input("key " + std::to_string(key) + " 0");
    }
    sync();
}

std::unique_ptr<ChildProcess> WaylandDesktop::openFocusedWindow(const std::string& id) {
    auto window = std::make_unique<ChildProcess>(
        std::vector<std::string>{WAYPOINTER_FIXTURE_WAYLAND_APP, "--app-id", id, "--record",
                                 startRecord(id).string()},
        environment(), root_ / (id + ".stderr"));
    waitFor([&] { return hasFocus(startRecord(id)); }, 15, id + " to take the focus");
    return window;
}

std::unique_ptr<ChildProcess> WaylandDesktop::startNotificationServer(
    const std::filesystem::path& calls) {
    auto server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--template",
                                 "notification_daemon", "-l", calls.string()},
        environment(), root_ / "notifications.stderr");
    // A started process may not be on the bus yet, so this polls until the object answers.
    waitFor(
        [&] {
            return run("gdbus introspect --session --dest org.freedesktop.Notifications "
                       "--object-path /org/freedesktop/Notifications >/dev/null 2>&1")
                       .status == 0;
        },
        20, "the notification server");
    return server;
}

// The window must have the focus beforehand, or the wait ends at once and proves nothing. The
// trigger stays held until releaseTrigger.
void WaylandDesktop::summonFrom(const std::string& id) {
    pressTrigger();
    waitFor([&] { return !hasFocus(startRecord(id)); }, 10, "the overlay to take the keyboard");
}

std::string WaylandDesktop::screenshot(const std::string& name) const {
    std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
    const std::string path =
        (std::filesystem::path(WAYPOINTER_SCREENSHOT_DIR) / (name + ".png")).string();
    const auto result = run("grim " + shellQuote(path) + " 2>&1");
    // A failed capture is recorded without stopping, so the path returned may name no new file.
    EXPECT_EQ(result.status, 0) << result.output;
    return path;
}

bool WaylandDesktop::pictureShowsAt(int x, int y, const std::string& screenshotName,
                                    const std::string& desktop) const {
    // Compares the mean colour of a 40 by 40 square around the point, adding up the three channel
    // differences: 5, 4 and 3 make 12 and do not count, while 5, 5 and 3 do.
    const Rgb now = meanColor(screenshot(screenshotName), x - 20, y - 20, 40, 40);
    const Rgb before = meanColor(desktop, x - 20, y - 20, 40, 40);
    return std::abs(now.red - before.red) + std::abs(now.green - before.green) +
               std::abs(now.blue - before.blue) >
           12;
}

std::string WaylandDesktop::swaymsg(const std::string& arguments) const {
    return run("swaymsg " + arguments + " 2>&1").output;
}

bool WaylandDesktop::hasFocus(const std::filesystem::path& record) const {
    return testing_support::recordSaysFocused(readFile(record));
}

}  // namespace waypointer::e2e
