/*
 * Checks that tintedCopy gives an image of the same size that draws the original inside a tinted
 * layer.
 */
#include "graphics/TintedCopy.hpp"

#include <gtest/gtest.h>

#include "testing/RecordingCanvas.hpp"

namespace waypointer {
namespace {

TEST(TintedCopy, DrawsTheOriginalInATintedLayerOfTheSameSize) {
    const Image original{{70, 70}, [](Canvas& canvas, const Rect& rect) {
                             canvas.drawIcon(IconRef{"folder"}, rect);
                         }};
    const Color tint{0, 0, 1, 0.5};
    const Image tinted = tintedCopy(original, tint);
    EXPECT_EQ(tinted.size, original.size);

    testing::RecordingCanvas canvas;
    // An origin away from zero shows that the layer takes the rectangle given to draw and not just
    // the image's size.
    tinted.draw(canvas, {{10, 20}, {70, 70}});

    ASSERT_EQ(canvas.operations(), (std::vector<std::string>{"drawTinted", "drawIcon"}));
    EXPECT_EQ(canvas.calls[0].color, tint);
    EXPECT_EQ(canvas.calls[0].rect, (Rect{{10, 20}, {70, 70}}));
    EXPECT_EQ(canvas.calls[1].text, "folder");
}

}  // namespace
}  // namespace waypointer
