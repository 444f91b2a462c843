#include "WaypointerHome.hpp"

namespace waypointer::e2e {
namespace {

CommandResult atspi(const std::string& arguments) {
    return run("/usr/bin/python3 " WAYPOINTER_ATSPI_DRIVER " " + arguments + " 2>&1");
}

using CompositorWithoutLayerShell = WaypointerHome;

// On GNOME's compositor, which has no layer-shell, the start says what is missing and what to
// do, on stderr and in a message box that assistive technology reads too, and ends with
// status 1 once the box is dismissed.
TEST_F(CompositorWithoutLayerShell, TheStartSaysWhatIsMissingAndWhatToDo) {
    ASSERT_EQ(std::getenv("SWAYSOCK"), nullptr) << "run inside scripts/with-wayland-session mutter";
    auto environment = WaypointerHome::environment();
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    ChildProcess waypointer({WAYPOINTER_BINARY}, environment, waypointerErrors_);

    ASSERT_TRUE(waitFor(
        [&] { return atspi("windows waypointer").output.find("Waypointer") != std::string::npos; },
        20, "the message box"));
    const std::string box = atspi("dump waypointer Waypointer").output;
    EXPECT_NE(box.find("layer-shell"), std::string::npos) << box;
    EXPECT_NE(box.find("X11 session"), std::string::npos) << box;
    EXPECT_NE(readFile(waypointerErrors_).find("layer-shell"), std::string::npos);

    ASSERT_EQ(atspi("press waypointer Waypointer OK").status, 0);
    waitFor([&] { return !waypointer.isRunning(); }, 10, "waypointer to end");
    EXPECT_EQ(waypointer.terminate(), 1);
}

}  // namespace
}  // namespace waypointer::e2e
