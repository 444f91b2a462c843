#pragma once

#include "geometry/Geometry.hpp"
#include "graphics/Color.hpp"
#include "graphics/IconRef.hpp"

namespace waypointer {

// What a picture's drawing procedure draws on. Coordinates are points with the origin at the
// bottom left of the picture; the platform paints at the screen's device pixel ratio.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void drawIcon(const IconRef& icon, const Rect& rect) = 0;
    virtual void fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                                 const Color& color) = 0;
    virtual void fillOval(const Rect& rect, const Color& color) = 0;
};

}  // namespace waypointer
