#pragma once

#include <functional>

#include "geometry/Geometry.hpp"
#include "platform/Canvas.hpp"

namespace waypointer {

// A picture: a size plus a procedure that draws it into the rectangle it is given. Building
// one costs nothing; the drawing happens when a view displays it.
struct Image {
    using Procedure = std::function<void(Canvas& canvas, const Rect& rect)>;

    Size size;
    Procedure draw;
};

}  // namespace waypointer
