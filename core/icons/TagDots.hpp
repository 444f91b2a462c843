#pragma once

#include <string>
#include <vector>

#include "graphics/Color.hpp"
#include "platform/Canvas.hpp"

namespace waypointer {

// The colours of a file's tag dots: walking the tags from the last, the colour of each tag
// that names a label, seven at the most. Other tags show no dot.
std::vector<Color> tagDotColors(const std::vector<std::string>& tags);

// Draws the dots, dot k at x = firstDotX + 8k and 6 points up, 10 points across, in the
// points of a picture of `pictureSize` scaled to `rect`. Lower dots lie on top; each but the
// rightmost casts a small shadow onto its right-hand neighbour.
void drawTagDots(const std::vector<Color>& colors, double firstDotX, const Size& pictureSize,
                 Canvas& canvas, const Rect& rect);

}  // namespace waypointer
