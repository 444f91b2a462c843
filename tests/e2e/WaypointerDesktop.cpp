/*
 * Drives the program on an X11 screen through shell tools: xdotool sends pointer and key input and
 * finds the reticle's window, xprop names the active window's class, and import takes pictures.
 * The shell commands start with desktopVariables_, so that one string decides which desktop they
 * act on, while fixture windows started here get environment() instead. A summoning keeps a fixed
 * order: pointer to the centre, modifiers down, settle(), the move, then the release.
 */
#include "WaypointerDesktop.hpp"

#include <cstdlib>

namespace waypointer::e2e {

void WaypointerDesktop::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run inside scripts/with-desktop-session";
    WaypointerHome::SetUp();
    // Every test starts with the pointer at the centre of the 1280 x 1024 screen.
    xdotool("mousemove 640 512");
}

void WaypointerDesktop::installFixtureApp(const std::string& id, const std::string& windowClass,
                                          const std::string& icon, const std::string& options) {
    // Built by appending: GCC 12 warns falsely of bounds in a chain of additions here.
    std::string exec = WAYPOINTER_FIXTURE_APP;
    exec.append(" --class ").append(windowClass).append(" --record ");
    // The launcher puts the opened files in place of %F, or nothing when there are none.
    exec.append(startRecord(id).string()).append(" ").append(options).append(" %F");
    std::string startupClass = "StartupWMClass=";
    startupClass.append(windowClass).append("\n");
    installDesktopEntry(id, windowClass, exec, icon, startupClass);
}

std::unique_ptr<ChildProcess> WaypointerDesktop::startWindow(const std::string& windowClass) {
    auto app = std::make_unique<ChildProcess>(
        std::vector<std::string>{WAYPOINTER_FIXTURE_APP, "--class", windowClass, "--record",
                                 startRecord(windowClass).string()},
        environment(), root_ / (windowClass + ".stderr"));
    waitFor([&] { return activeWindowClass().find(windowClass) != std::string::npos; }, 10,
            windowClass + " to become active");
    return app;
}

bool WaypointerDesktop::reticleVisible() const {
    // xdotool prints one window id per match, so empty output means no visible reticle; its stderr
    // is dropped to keep a message from counting as a window.
    return !run(desktopVariables_ +
                "xdotool search --onlyvisible --name '^Waypointer Reticle$' 2>/dev/null")
                .output.empty();
}

std::string WaypointerDesktop::activeWindowClass() const {
    // The variables stand twice because the inner command substitution does not see assignments
    // made for xprop alone.
    return run(desktopVariables_ + "xprop -id \"$(" + desktopVariables_ +
               "xdotool getactivewindow 2>/dev/null)\" WM_CLASS 2>/dev/null")
        .output;
}

void WaypointerDesktop::xdotool(const std::string& arguments) const {
    const auto result = run(desktopVariables_ + "xdotool " + arguments + " 2>&1");
    EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.output;
}

// Leaves the modifiers held, so the caller has to end with releaseModifiers().
void WaypointerDesktop::summonAndMove(int dx, int dy) const {
    xdotool("mousemove 640 512");
    xdotool("keydown alt+super");
    settle();
    // The "--" keeps a negative distance such as -90 from being read as an option.
    xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
}

void WaypointerDesktop::releaseModifiers() const {
    xdotool("keyup alt+super");
}

void WaypointerDesktop::summonMoveAndRelease(int dx, int dy,
                                             const std::string& screenshotName) const {
    summonAndMove(dx, dy);
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    if (!screenshotName.empty()) {
        screenshot(screenshotName);
    }
    releaseModifiers();
    // Waiting for the close keeps a following summoning from taking this reticle for its own.
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
}

std::string WaypointerDesktop::screenshot(const std::string& name) const {
    std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
    const std::string path =
        (std::filesystem::path(WAYPOINTER_SCREENSHOT_DIR) / (name + ".png")).string();
    const auto result =
        run(desktopVariables_ + "import -window root " + shellQuote(path) + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    return path;
}

}  // namespace waypointer::e2e
