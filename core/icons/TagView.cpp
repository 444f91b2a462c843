/*
 * Works out the dot colours once, when the picture is made; the drawing procedure keeps its own
 * copy.
 */
#include "icons/TagView.hpp"

#include "icons/TagDots.hpp"

namespace waypointer {

Image tagView(const std::vector<std::string>& tags, const Size& size) {
    return Image{size, [colors = tagDotColors(tags), size](Canvas& canvas, const Rect& rect) {
                     drawTagDots(colors, 5, size, canvas, rect);
                 }};
}

}  // namespace waypointer
