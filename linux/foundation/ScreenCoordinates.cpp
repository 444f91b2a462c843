#include "foundation/ScreenCoordinates.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace waypointer::linux_platform {

namespace {

// Empty without a screen; the conversions then still invert each other.
QRect virtualDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : QRect();
}

}  // namespace

Point fromQtGlobal(const QPointF& qtPoint) {
    const QRect desktop = virtualDesktop();
    return Point{qtPoint.x() - desktop.left(), desktop.bottom() + 1 - qtPoint.y()};
}

QPointF toQtGlobal(const Point& point) {
    const QRect desktop = virtualDesktop();
    return QPointF(point.x + desktop.left(), desktop.bottom() + 1 - point.y);
}

}  // namespace waypointer::linux_platform
