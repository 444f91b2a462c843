#pragma once

#include <array>
#include <string_view>

#include "graphics/Color.hpp"

namespace waypointer {

// The tag names that have a colour, and their colours; other tags show no dot.
struct TagLabel {
    std::string_view name;
    Color color;
};

inline constexpr std::array<TagLabel, 7> tagLabels{{
    {"Red", {1.0, 0.23, 0.19, 1}},
    {"Orange", {1.0, 0.58, 0.0, 1}},
    {"Yellow", {1.0, 0.8, 0.0, 1}},
    {"Green", {0.2, 0.78, 0.35, 1}},
    {"Blue", {0.0, 0.48, 1.0, 1}},
    {"Purple", {0.69, 0.32, 0.87, 1}},
    {"Gray", {0.56, 0.56, 0.58, 1}},
}};

}  // namespace waypointer
