#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace waypointer::testing {

// A window a test puts on screen to stand for some application's window.
struct TestWindowSpec {
    std::string instanceName{};
    std::string className{};
    std::string gtkApplicationId{};
    std::uint32_t processId = 0;
    bool dock = false;
};

// The test's own view of the X server and the window manager, independent of the code under
// test. Windows it creates are destroyed with it.
class TestDisplay {
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    xcb_window_t createWindow(const TestWindowSpec& spec);

    // A window manager has announced itself on the root window.
    bool hasWindowManager();
    std::vector<xcb_window_t> clientList();
    xcb_window_t activeWindow();
    std::uint32_t currentDesktop();
    std::uint32_t processIdOf(xcb_window_t window);
    std::uint32_t desktopOf(xcb_window_t window);
    // The managed windows whose _NET_WM_PID names the process.
    std::vector<xcb_window_t> windowsOfProcess(std::int64_t processId);
    // ICCCM WM_STATE is IconicState.
    bool isIconic(xcb_window_t window);
    // Asks the window manager to move the window to another desktop.
    void moveToDesktop(xcb_window_t window, std::uint32_t desktop);

private:
    xcb_atom_t atom(const char* name);
    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property);
    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const std::string& text);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> created_;
};

}  // namespace waypointer::testing
