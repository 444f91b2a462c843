#pragma once

#include <QPointF>

#include "geometry/Geometry.hpp"

namespace waypointer::linux_platform {

// Qt's global coordinates have their origin at the top left of the virtual desktop (all
// monitors) with y growing downwards; ours at its bottom left with y growing upwards. Both
// are in Qt's logical (device-independent) pixels.
Point fromQtGlobal(const QPointF& qtPoint);
QPointF toQtGlobal(const Point& point);

}  // namespace waypointer::linux_platform
