/*
 * Tag names go through tagView() onto a recording canvas, and the tests read back the recorded
 * fillOval calls with their order, rectangles and colours.
 */
#include "icons/TagView.hpp"

#include <gtest/gtest.h>

#include "icons/TagLabels.hpp"
#include "testing/RecordingCanvas.hpp"

namespace waypointer {
namespace {

TEST(TagView, ShowsTheLastSevenKnownTagsFromTheEndWithTheFirstDotFivePointsIn) {
    // Counted from the end, Red, Gray, Purple, Blue, Green, Yellow and Orange take the seven dots;
    // urgent and Work use up no place, and the first Red is left out.
    const std::vector<std::string> tags = {"Red",  "Orange", "Work",   "Yellow", "Green",
                                           "Blue", "Purple", "urgent", "Gray",   "Red"};
    testing::RecordingCanvas canvas;
    tagView(tags, {100, 22}).draw(canvas, {{0, 0}, {100, 22}});

    const auto fills = canvas.callsOf("fillOval");
    ASSERT_EQ(fills.size(), 7u);
    // Drawn from the highest dot down, so the leftmost (the last tag, Red) is drawn last, on top.
    EXPECT_EQ(fills.back().rect, (Rect{{5, 6}, {10, 10}}));
    EXPECT_EQ(fills.back().color, tagLabels[0].color);
    // Dots are 10 wide but 8 apart, so they overlap and the seventh starts at 5 + 48 = 53.
    EXPECT_EQ(fills.front().rect, (Rect{{5 + 8 * 6, 6}, {10, 10}}));
    EXPECT_EQ(fills.front().color, tagLabels[1].color) << "Orange is the seventh from the end";
}

TEST(TagView, UnknownTagsDrawNothing) {
    testing::RecordingCanvas canvas;
    tagView({"Work", "urgent"}, {100, 22}).draw(canvas, {{0, 0}, {100, 22}});
    EXPECT_TRUE(canvas.callsOf("fillOval").empty());
}

}  // namespace
}  // namespace waypointer
