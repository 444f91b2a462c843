/*
 * Runs a test against a sway session with a helper process that acts as virtual pointer and
 * keyboard. Commands go to the helper as text lines through a FIFO, and its answers collect in
 * input.out, where SetUp and sync count them. Pointer moves are only sent; a caller that depends
 * on their effect calls sync afterwards. What the desktop shows is read back through grim and
 * swaymsg.
 */
#include "SwayDesktop.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace waypointer::e2e {

void SwayDesktop::SetUp() {
    ASSERT_NE(std::getenv("SWAYSOCK"), nullptr) << "run inside scripts/with-sway-session";
    // The base comes first because the FIFO and the output files live under root_.
    WaypointerHome::SetUp();
    const auto fifo = root_ / "input.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // exec replaces the shell with the helper, so the child process held in input_ is the helper
    // itself.
    const std::string command = std::string("exec ") + WAYPOINTER_FIXTURE_WAYLAND_INPUT + " < " +
                                shellQuote(fifo.string()) + " > " +
                                shellQuote((root_ / "input.out").string());
    input_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command},
                                            environment(), root_ / "input.stderr");
    // Opening a FIFO for writing blocks until a reader has it open, so the helper must be started
    // first. O_CLOEXEC keeps later children from inheriting the write end, which would hide the
    // end of input from the helper.
    inputFifo_ = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(inputFifo_, 0);
    ASSERT_TRUE(waitFor([&] { return countLines(root_ / "input.out", "ready") == 1; }, 10,
                        "the virtual pointer and keyboard"));
    // Every test starts with the pointer at the centre of the 1280 x 800 output.
    pointerTo(640, 400);
    sync();
}

void SwayDesktop::TearDown() {
    WaypointerHome::TearDown();
    // TearDown also runs when SetUp stopped early, and then the descriptor may still be -1.
    // Closing it gives the helper the end of its input before input_ is released.
    if (inputFifo_ >= 0) {
        close(inputFifo_);
    }
    input_.reset();
}

void SwayDesktop::installFixtureApp(const std::string& id) {
    const std::string exec = std::string(WAYPOINTER_FIXTURE_WAYLAND_APP) + " --app-id " + id +
                             " --record " + startRecord(id).string();
    installDesktopEntry(id, id, exec, "utilities-terminal");
}

void SwayDesktop::input(const std::string& command) {
    const std::string line = command + "\n";
    // A failed assertion returns from this method only; the caller carries on.
    ASSERT_EQ(write(inputFifo_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
}

void SwayDesktop::sync() {
    input("sync");
    ++syncs_;
    // input.out keeps all earlier answers, so the count needed grows with each call: the third
    // sync waits for three ok lines.
    waitFor([&] { return countLines(root_ / "input.out", "ok") >= syncs_; }, 10,
            "the compositor to take the input");
}

void SwayDesktop::pointerTo(int x, int y) {
    input("abs " + std::to_string(x) + " " + std::to_string(y));
}

void SwayDesktop::pointerBy(int dx, int dy) {
    input("rel " + std::to_string(dx) + " " + std::to_string(dy));
}

// Left Alt, then left Super: evdev key codes 56 and 125.
void SwayDesktop::pressAltSuper() {
    input("key 56 1");
    input("key 125 1");
    sync();
}

void SwayDesktop::releaseAltSuper() {
    // Releases in the reverse order of the presses.
    input("key 125 0");
    input("key 56 0");
    sync();
}

std::string SwayDesktop::screenshot(const std::string& name) const {
    std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
    const std::string path =
        (std::filesystem::path(WAYPOINTER_SCREENSHOT_DIR) / (name + ".png")).string();
    const auto result = run("grim " + shellQuote(path) + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    return path;
}

bool SwayDesktop::pictureShowsAt(int x, int y, const std::string& screenshotName,
                                 const std::string& desktop) const {
    // Takes a new screenshot and averages 40 x 40 pixels centred on the point, so (640, 400)
    // covers 620 to 660 across. The channel differences are added up: 5 + 4 + 3 is 12 and does not
    // count, 5 + 5 + 3 does.
    const Rgb now = meanColor(screenshot(screenshotName), x - 20, y - 20, 40, 40);
    const Rgb before = meanColor(desktop, x - 20, y - 20, 40, 40);
    return std::abs(now.red - before.red) + std::abs(now.green - before.green) +
               std::abs(now.blue - before.blue) >
           12;
}

std::string SwayDesktop::swaymsg(const std::string& arguments) const {
    return run("swaymsg " + arguments + " 2>&1").output;
}

std::string SwayDesktop::focusedAppId() const {
    // Searches tiled and floating windows alike. A focused window without an app_id prints
    // nothing, just as if none had the focus.
    return run("swaymsg -t get_tree | python3 -c '"
               "import json, sys\n"
               "def walk(n):\n"
               "    if n.get(\"focused\") and n.get(\"app_id\"): print(n[\"app_id\"])\n"
               "    for c in n.get(\"nodes\", []) + n.get(\"floating_nodes\", []): walk(c)\n"
               "walk(json.load(sys.stdin))'")
        .output;
}

}  // namespace waypointer::e2e
