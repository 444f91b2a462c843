#pragma once

#include <array>
#include <optional>

namespace waypointer {

// The nine cells of the reticle; raw values tl 1 ... br 8, c 9. Top is screen-up.
enum class Directional : int { tl = 1, t = 2, tr = 3, l = 4, r = 5, bl = 6, b = 7, br = 8, c = 9 };

constexpr std::array<Directional, 8> outerDirectionals = {
    Directional::tl, Directional::t,  Directional::tr, Directional::l,
    Directional::r,  Directional::bl, Directional::b,  Directional::br};

constexpr std::array<Directional, 9> allDirectionals = {
    Directional::tl, Directional::t, Directional::tr, Directional::l, Directional::r,
    Directional::bl, Directional::b, Directional::br, Directional::c};

constexpr int rawValue(Directional d) {
    return static_cast<int>(d);
}

// Case order: tl is 0, c is 8.
constexpr int indexOf(Directional d) {
    return rawValue(d) - 1;
}

constexpr std::optional<Directional> directionalFromRaw(long long raw) {
    if (raw < 1 || raw > 9) {
        return std::nullopt;
    }
    return static_cast<Directional>(raw);
}

const char* nameOf(Directional d);

}  // namespace waypointer
