/*
 * Checks that contrastingShade moves a backdrop's colour lighter or darker until the two stand the
 * asked contrast ratio apart, and stops at black or white when the ratio is out of reach.
 */
#include "graphics/ContrastingShade.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

TEST(ContrastingShade, StandsTheAskedRatioApartInTheBackdropsOwnHue) {
    struct Case {
        const char* name;
        Color backdrop;
        bool darker;
    };
    // Mid grey has a luminance of about 0.171, so even black reaches only 0.221 / 0.05 = 4.4
    // against it; the shade has to be lighter.
    const Case cases[]{
        {"white", {1, 1, 1, 1}, true},
        {"light blue-grey", {0.64, 0.72, 0.82, 1}, true},
        {"bright blue", {0.24, 0.68, 0.91, 1}, true},
        {"mid grey", {0.45, 0.45, 0.45, 1}, false},
        {"dark slate", {0.17, 0.18, 0.2, 1}, false},
        {"black", {0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        const Color shade = contrastingShade(c.backdrop, 4.5);
        EXPECT_NEAR(contrastRatio(shade, c.backdrop), 4.5, 1e-6) << c.name;
        EXPECT_EQ(relativeLuminance(shade) < relativeLuminance(c.backdrop), c.darker) << c.name;
        // The order of the components, and so the hue, is the backdrop's.
        EXPECT_EQ(shade.red < shade.blue, c.backdrop.red < c.backdrop.blue) << c.name;
        EXPECT_EQ(shade.alpha, 1) << c.name;
    }
}

TEST(ContrastingShade, GoesAsFarAsBlackOrWhiteWhereTheRatioCannotBeHad) {
    // Black on white gives 1.05 / 0.05 = 21, so 30 cannot be reached on any backdrop.
    EXPECT_EQ(contrastingShade({0.8, 0.8, 0.8, 1}, 30), (Color{0, 0, 0, 1}));
    const Color white = contrastingShade({0.1, 0.1, 0.1, 1}, 30);
    EXPECT_NEAR(white.red, 1, 1e-9);
    EXPECT_NEAR(white.blue, 1, 1e-9);
    EXPECT_NEAR(contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-9);
}

TEST(ContrastingShade, ATranslucentColourIsSeenMixedWithWhatLiesBelow) {
    const Color seen = composedOver({1, 0, 0, 0.25}, {0, 0, 1, 1});
    // A quarter of the red and three quarters of the blue below: 0.25 and 0.75, opaque like the
    // lower colour.
    EXPECT_EQ(seen, (Color{0.25, 0, 0.75, 1}));
}

}  // namespace
}  // namespace waypointer
