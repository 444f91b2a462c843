#pragma once

#include "graphics/Color.hpp"

namespace waypointer {

// The relative luminance of an opaque colour in sRGB, 0 for black to 1 for white.
double relativeLuminance(const Color& color);

// How far apart two opaque colours are in lightness: from 1 (the same) to 21 (black on white).
double contrastRatio(const Color& one, const Color& other);

// The colour seen where `top`, with its alpha, lies over the opaque `bottom`.
Color composedOver(const Color& top, const Color& bottom);

// The backdrop's own hue, darkened or lightened (whichever leaves more room) until it stands
// `ratio` apart from the backdrop; as far as black or white go where that is short of it.
Color contrastingShade(const Color& backdrop, double ratio);

}  // namespace waypointer
