/*
 * Feeds resource texts straight to XftDpiWatch::parse and compares the resolution, or its absence.
 */
#include "reticle/XftDpiWatch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

namespace waypointer::testing {
namespace {

using linux_platform::XftDpiWatch;

TEST(XftDpiWatch, ReadsTheResolutionFromTheResourceLinesAndNothingElse) {
    // Blanks around the name, a carriage return and a missing final newline are accepted; zero and
    // words give no value, and Xft.dpix shows that a mere prefix is no match.
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"Xft.dpi: 144.5", 144.5},
        {"  Xft.dpi  :  120  \r\n", 120},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [resources, dpi] : cases) {
        EXPECT_EQ(XftDpiWatch::parse(resources), dpi) << resources;
    }
}

}  // namespace
}  // namespace waypointer::testing
