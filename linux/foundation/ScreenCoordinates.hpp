#pragma once

#include <QPoint>

#include "geometry/Geometry.hpp"

namespace waypointer::linux_platform {

// Between the program's global points (origin at the bottom left of the whole virtual
// desktop, y up) and Qt's global logical coordinates (origin top left, y down). A point is
// an edge between pixels, so the desktop's bottom edge is y = 0 here and bottom()+1 in Qt.
QPoint toQtGlobal(const Point& point);
Point fromQtGlobal(const QPoint& point);

}  // namespace waypointer::linux_platform
