#pragma once

#include "geometry/Geometry.hpp"
#include "model/Directional.hpp"

namespace waypointer {

// The panel's geometry: three rows of three cells, tl t tr / l c r / bl b br. Frames are in
// window coordinates with the origin at the window's bottom left.
namespace ReticleLayout {

constexpr double pictureSize = 70;
constexpr double cellSize = 86;
constexpr double spacing = 4;
constexpr double padding = 10;
constexpr double windowSize = 2 * padding + 3 * cellSize + 2 * spacing;
constexpr double highlightCornerRadius = 20;
constexpr double fileHighlightCornerRadius = 5;
constexpr double emptyCellCornerRadius = 5;
// The rounded shape within which the pointer counts as over a cell.
constexpr double hitCornerRadius = 26;

Rect cellFrame(Directional d);
// The picture's frame, centred in its cell.
Rect pictureFrame(Directional d);
// Whether a point in window coordinates lies within the rounded shape of the cell.
bool cellContains(Directional d, const Point& point);

// The origin of a window of the size centred on the point, on whole points.
Point centredOrigin(const Point& point, const Size& size);
// The origin moved as little as needed for the window to lie within the screen; a window
// larger than the screen keeps its left and top edges on it.
Point originWithin(const Point& origin, const Size& size, const Rect& screen);

}  // namespace ReticleLayout

}  // namespace waypointer
