/*
 * Reads and moves the pointer through Qt and reports monitor frames, converting every point on its
 * way in or out. Finding a frame and warping share one search for the monitor, so a point outside
 * all of them still resolves to a monitor.
 */
#include "x11/QtPointerLocator.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <limits>

#include "foundation/ScreenCoordinates.hpp"

namespace waypointer::linux_platform {

namespace {

// The monitor holding the point, else the one nearest to it (a point in a gap between
// monitors of different scales).
QScreen* screenNearest(const QPoint& qtPoint) {
    if (QScreen* screen = QGuiApplication::screenAt(qtPoint)) {
        return screen;
    }
    QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect frame = screen->geometry();
        // Zero while x lies within the monitor, else the gap to the nearer edge: for columns 0 to
        // 1919, x = 1950 gives 31.
        const qint64 dx = qMax(qMax(frame.left() - qtPoint.x(), qtPoint.x() - frame.right()), 0);
        const qint64 dy = qMax(qMax(frame.top() - qtPoint.y(), qtPoint.y() - frame.bottom()), 0);
        // Squares are enough to compare distances; on a tie the earlier screen stays.
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

}  // namespace

Point QtPointerLocator::mouseLocation() const {
    return fromQtGlobal(QCursor::pos());
}

Rect QtPointerLocator::screenFrame(const Point& location) const {
    const QScreen* screen = screenNearest(toQtGlobal(location).toPoint());
    if (!screen) {
        return {};
    }
    const QRect frame = screen->geometry();
    // QRect's bottom is the last row inside it, so a 1080-high monitor at 0 ends at 1079 and its
    // lower edge is 1080.
    return {fromQtGlobal(frame.bottomLeft() + QPoint(0, 1)),
            {double(frame.width()), double(frame.height())}};
}

void QtPointerLocator::warp(const Point& location) {
    const QPoint target = toQtGlobal(location).toPoint();
    QCursor::setPos(screenNearest(target), target);
}

}  // namespace waypointer::linux_platform
