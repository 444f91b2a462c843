#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

namespace fs = std::filesystem;

// The process of the X server behind $DISPLAY: each private desktop has one of its own.
pid_t xServerProcess() {
    const std::string display = std::getenv("DISPLAY");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string commandLine = readFile(entry.path() / "cmdline");
        if (commandLine.starts_with(std::string("Xvfb\0", 5) + display + '\0')) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return 0;
}

std::string textAfter(const std::string& text, std::size_t offset) {
    return offset < text.size() ? text.substr(offset) : std::string();
}

// The desktop changes around the running program: its window manager, its keyboard map, its
// session bus, its X server.
class DesktopEvents : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        writePreferences({{"lastVersion", "1"},
                          {"reticleFlags", 0x180000},
                          {"reticleDisplayMinDist", 0},
                          {"triggerShortcut", R"({"keyCode":49,"modifiers":2560})"}});
    }

    // The modifier keys (seen by the input monitors) and the shortcut (a key grab) both show
    // the panel and close it again.
    void expectTriggersWork() {
        xdotool("keydown alt+super");
        waitFor([&] { return reticleVisible(); }, 10, "Alt + Super to show the panel");
        xdotool("keyup alt+super");
        waitFor([&] { return !reticleVisible(); }, 10, "the panel to close");
        xdotool("key shift+alt+space");
        waitFor([&] { return reticleVisible(); }, 10, "the shortcut to show the panel");
        xdotool("key shift+alt+space");
        waitFor([&] { return !reticleVisible(); }, 10, "the shortcut to close the panel");
    }

    std::unique_ptr<ChildProcess> replaceWindowManager() {
        const fs::path config = root_ / "openbox-rc.xml";
        const fs::path ready = root_ / "openbox-ready";
        writeFile(config,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n");
        auto windowManager = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/openbox", "--replace", "--sm-disable",
                                     "--config-file", config.string(), "--startup",
                                     "touch " + ready.string()},
            std::map<std::string, std::string>{}, root_ / "openbox.stderr");
        waitFor([&] { return fs::exists(ready); }, 20, "the new window manager to take over");
        return windowManager;
    }
};

TEST_F(DesktopEvents, HotKeysAndInputMonitorsOutliveAReplacedWindowManager) {
    startWaypointer();
    expectTriggersWork();

    const auto windowManager = replaceWindowManager();
    settle();

    expectTriggersWork();
}

// The space key moves to another key code: the shortcut's grab follows it.
TEST_F(DesktopEvents, HotKeysFollowAChangedKeyboardMap) {
    startWaypointer();
    expectTriggersWork();

    const auto result = run("xmodmap -e 'keycode 65 = NoSymbol' -e 'keycode 200 = space' 2>&1");
    ASSERT_EQ(result.status, 0) << result.output;
    settle();

    expectTriggersWork();
}

// The panel needs no bus: it keeps working on a bus that ended and started anew, and the log
// says what stopped.
TEST_F(DesktopEvents, ThePanelOutlivesARestartedSessionBus) {
    const fs::path socket = root_ / "session-bus";
    const std::string address = "unix:path=" + socket.string();
    const char* outerBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string previousAddress = outerBus ? outerBus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    const std::vector<std::string> bus = {"/usr/bin/dbus-daemon", "--session", "--nofork",
                                          "--nopidfile", "--address=" + address};
    auto firstBus = std::make_unique<ChildProcess>(bus, std::map<std::string, std::string>{},
                                                   root_ / "bus.stderr");
    waitFor([&] { return fs::exists(socket); }, 10, "the session bus to start");
    startWaypointer();

    firstBus.reset();
    fs::remove(socket);
    const ChildProcess secondBus(bus, {}, root_ / "bus.stderr");
    waitFor([&] { return fs::exists(socket); }, 10, "the session bus to start again");
    waitFor(
        [&] {
            return readFile(waypointerErrors_).find("lost the session bus") != std::string::npos;
        },
        10, "the lost bus to be logged");

    expectTriggersWork();
    EXPECT_TRUE(waypointer_->isRunning());
    setenv("DBUS_SESSION_BUS_ADDRESS", previousAddress.c_str(), 1);
}

// Without its X server the program ends at once, of its own accord, with one line that says
// why, and leaves its preferences as they were.
TEST_F(DesktopEvents, WithoutItsXServerTheProgramEndsWithOneLine) {
    startWaypointer();
    expectTriggersWork();
    const std::string preferences = readFile(preferencesFile_);
    const std::size_t errorsBefore = readFile(waypointerErrors_).size();
    const pid_t server = xServerProcess();
    ASSERT_GT(server, 0);

    const auto killed = std::chrono::steady_clock::now();
    kill(server, SIGTERM);
    waitFor([&] { return !waypointer_->isRunning(); }, 10, "waypointer to end");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);

    EXPECT_EQ(waypointer_->terminate(), 1) << "an exit of its own, not a crash";
    const std::string lines = textAfter(readFile(waypointerErrors_), errorsBefore);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("X11"), std::string::npos) << lines;
    EXPECT_EQ(readFile(preferencesFile_), preferences);
    std::cout << "waypointer ended " << took.count() << " ms after its X server\n";
    waypointer_.reset();
}

}  // namespace
}  // namespace waypointer::e2e
