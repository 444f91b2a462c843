#include "foundation/ScreenCoordinates.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace waypointer::linux_platform {

namespace {

// The y of the virtual desktop's bottom edge in Qt's coordinates.
int desktopBottomEdge() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().bottom() + 1 : 0;
}

}  // namespace

QPoint toQtGlobal(const Point& point) {
    return {static_cast<int>(std::lround(point.x)),
            desktopBottomEdge() - static_cast<int>(std::lround(point.y))};
}

Point fromQtGlobal(const QPoint& point) {
    return {static_cast<double>(point.x()), static_cast<double>(desktopBottomEdge() - point.y())};
}

}  // namespace waypointer::linux_platform
