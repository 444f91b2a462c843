/*
 * Checks the reticle's cell geometry against plain numbers: how the cell frames lie relative to
 * one another and to the window's centre, and which points count as inside a cell.
 */
#include "reticle/ReticleLayout.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

TEST(ReticleLayout, CellsFormThreeRowsWithTopLeftAtTheTop) {
    const Rect tl = ReticleLayout::cellFrame(Directional::tl);
    const Rect c = ReticleLayout::cellFrame(Directional::c);
    const Rect br = ReticleLayout::cellFrame(Directional::br);
    EXPECT_LT(tl.minX(), c.minX());
    // Y grows upwards, so the top row has the larger minY.
    EXPECT_GT(tl.minY(), c.minY());
    EXPECT_GT(br.minX(), c.minX());
    EXPECT_LT(br.minY(), c.minY());
    EXPECT_DOUBLE_EQ(c.center().x, ReticleLayout::windowSize / 2);
    EXPECT_DOUBLE_EQ(c.center().y, ReticleLayout::windowSize / 2);
}

TEST(ReticleLayout, HitTestFollowsTheRoundedCorners) {
    const Rect r = ReticleLayout::cellFrame(Directional::r);
    EXPECT_TRUE(ReticleLayout::cellContains(Directional::r, r.center()));
    // One point in from the left edge but at mid-height, clear of both corner arcs.
    EXPECT_TRUE(ReticleLayout::cellContains(Directional::r, {r.minX() + 1, r.center().y}));
    // The very corner lies outside the 26-point rounding.
    EXPECT_FALSE(ReticleLayout::cellContains(Directional::r, {r.minX() + 1, r.minY() + 1}));
    EXPECT_FALSE(ReticleLayout::cellContains(Directional::l, r.center()));
}

}  // namespace
}  // namespace waypointer
