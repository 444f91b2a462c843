/*
 * Converts between an output's own coordinates (y down) and global ones (y up), through the
 * rectangle that the constructor joins from the outputs that are ready. toGlobal and toLocal undo
 * each other, frameOf is built on toGlobal, and outputNearest tests the point against those
 * frames. The stored pointers belong to the caller's list, so a layout must not be used after its
 * outputs are gone.
 */
#include "wayland/OutputLayout.hpp"

#include <algorithm>
#include <limits>

namespace waypointer::linux_platform {

OutputLayout::OutputLayout(const std::vector<std::unique_ptr<WaylandOutput>>& outputs) {
    for (const auto& output : outputs) {
        if (output->isReady()) {
            outputs_.push_back(output.get());
            desktop_ |= output->logicalRect();
        }
    }
}

Point OutputLayout::toGlobal(const WaylandOutput& output, const QPointF& local) const {
    const QPointF logical = local + output.logicalRect().topLeft();
    // Top plus height is used because QRect::bottom() is one less. With a desktop of top 0 and
    // height 1080 and an output at x 1920, local (10, 20) becomes global (1930, 1060).
    return {logical.x() - desktop_.left(), desktop_.top() + desktop_.height() - logical.y()};
}

QPointF OutputLayout::toLocal(const WaylandOutput& output, const Point& global) const {
    const QPointF logical(global.x + desktop_.left(),
                          desktop_.top() + desktop_.height() - global.y);
    return logical - output.logicalRect().topLeft();
}

Rect OutputLayout::frameOf(const WaylandOutput& output) const {
    const QRect rect = output.logicalRect();
    // The output's bottom left corner is the frame's origin, since global y runs up.
    return {toGlobal(output, QPointF(0, rect.height())),
            {double(rect.width()), double(rect.height())}};
}

// Frames are half-open the way logical pixels run (right and down), so a point on the edge
// between two outputs belongs to the one whose pixel lies there.
WaylandOutput* OutputLayout::outputNearest(const Point& global) const {
    for (WaylandOutput* output : outputs_) {
        const Rect frame = frameOf(*output);
        if (frame.minX() <= global.x && global.x < frame.maxX() && frame.minY() < global.y &&
            global.y <= frame.maxY()) {
            return output;
        }
    }
    // The point lies in no frame. A distance is 0 along an axis where the point is within the
    // frame's span, and on a tie the earlier output wins.
    WaylandOutput* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (WaylandOutput* output : outputs_) {
        const Rect frame = frameOf(*output);
        const double dx = std::max({frame.minX() - global.x, global.x - frame.maxX(), 0.0});
        const double dy = std::max({frame.minY() - global.y, global.y - frame.maxY(), 0.0});
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = output;
        }
    }
    return nearest;
}

}  // namespace waypointer::linux_platform
