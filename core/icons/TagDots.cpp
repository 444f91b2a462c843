/*
 * Turns tag names into at most seven colours and paints them as a row of overlapping dots, scaled
 * to the rectangle being drawn.
 */
#include "icons/TagDots.hpp"

#include <algorithm>

#include "icons/TagLabels.hpp"

namespace waypointer {

namespace {

constexpr std::size_t maximumTagDots = 7;

// Dots are 10 wide and start every 8 units. For a picture 70 wide drawn at 35, with the first dot
// at 2.5, dot 2 starts at (2.5 + 16) * 0.5 = 9.25. Neither side of `pictureSize` may be zero.
Rect dotRect(std::size_t k, double firstDotX, const Size& pictureSize, const Rect& rect) {
    const double scaleX = rect.size.width / pictureSize.width;
    const double scaleY = rect.size.height / pictureSize.height;
    return {{rect.minX() + (firstDotX + 8.0 * static_cast<double>(k)) * scaleX,
             rect.minY() + 6 * scaleY},
            {10 * scaleX, 10 * scaleY}};
}

}  // namespace

std::vector<Color> tagDotColors(const std::vector<std::string>& tags) {
    std::vector<Color> colors;
    // Goes from the last tag to the first; names not in `tagLabels` are skipped and do not use up
    // one of the seven places.
    for (auto tag = tags.rbegin(); tag != tags.rend() && colors.size() < maximumTagDots; ++tag) {
        const auto label = std::find_if(tagLabels.begin(), tagLabels.end(),
                                        [&](const TagLabel& known) { return known.name == *tag; });
        if (label != tagLabels.end()) {
            colors.push_back(label->color);
        }
    }
    return colors;
}

void drawTagDots(const std::vector<Color>& colors, double firstDotX, const Size& pictureSize,
                 Canvas& canvas, const Rect& rect) {
    Color outline = canvas.systemColor(SystemColor::windowBackground);
    outline.alpha = 0.7;
    canvas.saveState();
    // Drawn from right to left, so each dot overlaps its right neighbour and casts its shadow on
    // it. `first` is the rightmost dot, which has no neighbour to shade.
    for (std::size_t k = colors.size(); k-- > 0;) {
        const bool first = k + 1 == colors.size();
        canvas.setShadow(first ? Shadow{} : Shadow{{1, 0}, 1});
        const Rect dot = dotRect(k, firstDotX, pictureSize, rect);
        canvas.strokeOval(dot, 1, outline);
        canvas.fillOval(dot, colors[k]);
    }
    canvas.restoreState();
}

}  // namespace waypointer
