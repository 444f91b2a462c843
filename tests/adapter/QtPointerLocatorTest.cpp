#include "x11/QtPointerLocator.hpp"

#include <gtest/gtest.h>

#include "DesktopSession.hpp"
#include "foundation/ScreenCoordinates.hpp"

using waypointer::Point;
using waypointer::linux_platform::QtPointerLocator;
using waypointer::linux_platform::toQtGlobal;
using waypointer::testing_support::waitUntil;
using waypointer::testing_support::xdotool;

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
}
