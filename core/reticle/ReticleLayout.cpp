/*
 * Places the nine cells and the panel itself by arithmetic alone, keeping no state. Pictures and
 * hit testing both build on cellFrame, so they follow the cells; a window's origin is centred on a
 * point first, then limited to the screen.
 */
#include "reticle/ReticleLayout.hpp"

#include <algorithm>
#include <cmath>

namespace waypointer::ReticleLayout {

namespace {

// Column 0..2 from the left, row 0..2 from the top.
int columnOf(Directional d) {
    switch (d) {
        case Directional::tl:
        case Directional::l:
        case Directional::bl:
            return 0;
        case Directional::t:
        case Directional::c:
        case Directional::b:
            return 1;
        default:
            return 2;
    }
}

int rowOf(Directional d) {
    switch (d) {
        case Directional::tl:
        case Directional::t:
        case Directional::tr:
            return 0;
        case Directional::l:
        case Directional::c:
        case Directional::r:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

Rect cellFrame(Directional d) {
    const double x = padding + columnOf(d) * (cellSize + spacing);
    // Rows count from the top but y grows upwards, so tl (row 0) gets y = 10 + 2 * 90 = 190.
    const double rowFromBottom = 2 - rowOf(d);
    const double y = padding + rowFromBottom * (cellSize + spacing);
    return {{x, y}, {cellSize, cellSize}};
}

Rect pictureFrame(Directional d) {
    const Rect cell = cellFrame(d);
    const double inset = (cellSize - pictureSize) / 2;
    return {{cell.minX() + inset, cell.minY() + inset}, {pictureSize, pictureSize}};
}

bool cellContains(Directional d, const Point& point) {
    const Rect cell = cellFrame(d);
    if (point.x < cell.minX() || point.x > cell.maxX() || point.y < cell.minY() ||
        point.y > cell.maxY()) {
        return false;
    }
    // Outside the straight edges' reach, the point must lie within the nearest corner's circle.
    const double r = std::min(hitCornerRadius, cellSize / 2);
    // Capping r at half the cell keeps each clamp's lower bound from passing its upper one. A
    // point on a cell's very corner is hypot(26, 26), about 36.8, from the circle's centre and
    // misses.
    const double cx = std::clamp(point.x, cell.minX() + r, cell.maxX() - r);
    const double cy = std::clamp(point.y, cell.minY() + r, cell.maxY() - r);
    return std::hypot(point.x - cx, point.y - cy) <= r;
}

Point centredOrigin(const Point& point, const Size& size) {
    return {std::floor(point.x - size.width * 0.5), std::floor(point.y - size.height * 0.5)};
}

Point originWithin(const Point& origin, const Size& size, const Rect& screen) {
    // The limit applied last wins when the window is too large, hence the opposite nesting for x
    // and y.
    const double x = std::max(std::min(origin.x, screen.maxX() - size.width), screen.minX());
    const double y = std::min(std::max(origin.y, screen.minY()), screen.maxY() - size.height);
    return {x, y};
}

}  // namespace waypointer::ReticleLayout
