#pragma once

#include <QPointF>
#include <QRect>
#include <memory>
#include <vector>

#include "geometry/Geometry.hpp"
#include "wayland/WaylandOutput.hpp"

namespace waypointer::linux_platform {

// The outputs' logical rectangles as one desktop, and the program's global coordinates over
// it: origin at the bottom left of the rectangle around all outputs, y up, in logical pixels
// (as ScreenCoordinates does with Qt's desktop on X11). Outputs not yet described are left
// out. A snapshot: take a new one when the outputs change.
class OutputLayout {
public:
    explicit OutputLayout(const std::vector<std::unique_ptr<WaylandOutput>>& outputs);

    bool isEmpty() const { return outputs_.empty(); }
    // A point in an output's own logical coordinates (y down, origin at its top left).
    Point toGlobal(const WaylandOutput& output, const QPointF& local) const;
    QPointF toLocal(const WaylandOutput& output, const Point& global) const;
    // The output's frame in global coordinates.
    Rect frameOf(const WaylandOutput& output) const;
    // The output that holds the point, or the nearest one; none without outputs.
    WaylandOutput* outputNearest(const Point& global) const;

private:
    std::vector<WaylandOutput*> outputs_;
    QRect desktop_;
};

}  // namespace waypointer::linux_platform
