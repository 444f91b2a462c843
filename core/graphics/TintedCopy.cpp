/*
 * Wraps a copy of the picture's draw procedure so that the canvas tints what it draws.
 */
#include "graphics/TintedCopy.hpp"

namespace waypointer {

Image tintedCopy(const Image& image, const Color& color) {
    return Image{image.size, [draw = image.draw, color](Canvas& canvas, const Rect& rect) {
                     canvas.drawTinted(draw, rect, color);
                 }};
}

}  // namespace waypointer
