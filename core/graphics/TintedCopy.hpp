#pragma once

#include "graphics/Color.hpp"
#include "graphics/Image.hpp"

namespace waypointer {

// A copy of the picture in which every opaque pixel takes the colour; transparent pixels stay
// transparent. Cells show it while something is dragged over them.
Image tintedCopy(const Image& image, const Color& color);

}  // namespace waypointer
