#include "x11/QtPointerLocator.hpp"

#include <gtest/gtest.h>

#include "DesktopSession.hpp"
#include "foundation/ScreenCoordinates.hpp"
#include "x11/XInputEventMonitorService.hpp"
#include "x11/XcbConnection.hpp"

using waypointer::eventMaskFor;
using waypointer::EventType;
using waypointer::OptionalEvent;
using waypointer::Point;
using waypointer::Rect;
using waypointer::Subscription;
using waypointer::linux_platform::QtPointerLocator;
using waypointer::linux_platform::toQtGlobal;
using waypointer::linux_platform::XcbConnection;
using waypointer::linux_platform::XInputEventMonitorService;
using waypointer::testing_support::waitUntil;
using waypointer::testing_support::xdotool;

namespace {

class SilentLog : public waypointer::Log {
public:
    void write(waypointer::LogLevel, const std::string&) override {}
};

}  // namespace

// The session's screen is 1280x1024: y counts up from its bottom edge.
TEST(QtPointerLocator, MeasuresFromTheBottomLeftOfTheDesktop) {
    QtPointerLocator locator;

    ASSERT_TRUE(xdotool({"mousemove", "100", "200"}));
    ASSERT_TRUE(waitUntil([&] {
        return locator.mouseLocation() == Point{100, 824};
    })) << locator.mouseLocation().x
        << ", " << locator.mouseLocation().y;
    EXPECT_EQ(toQtGlobal(Point{100, 824}), QPointF(100, 200));
    EXPECT_EQ(toQtGlobal(Point{0, 0}), QPointF(0, 1024));
    EXPECT_EQ(locator.screenFrame({100, 824}), (Rect{{0, 0}, {1280, 1024}}));
    EXPECT_EQ(locator.screenFrame({-50, 2000}), (Rect{{0, 0}, {1280, 1024}})) << "the nearest";
}

// The summoning's anchor moves with a warp: a motion event from it would be taken for the
// user's own movement.
TEST(QtPointerLocator, AWarpMovesThePointerWithoutAnyMotionEvent) {
    SilentLog log;
    XcbConnection connection;
    XInputEventMonitorService monitors(connection, log);
    int motions = 0;
    const Subscription monitor = monitors.addGlobalMonitor(
        eventMaskFor(EventType::mouseMoved), [&](const OptionalEvent&) { ++motions; });
    QtPointerLocator locator;

    locator.warp({300, 400});
    ASSERT_TRUE(waitUntil([&] { return locator.mouseLocation() == Point{300, 400}; }));
    // A real movement afterwards arrives, and is the only one.
    ASSERT_TRUE(xdotool({"mousemove_relative", "1", "0"}));
    ASSERT_TRUE(waitUntil([&] { return motions > 0; }));
    EXPECT_EQ(motions, 1);
    EXPECT_EQ(locator.mouseLocation(), (Point{301, 400}));
}
