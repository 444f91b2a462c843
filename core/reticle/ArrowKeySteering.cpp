/*
 * Turns an arrow key into the next selection by table lookup: the ring picks the table, the
 * current position the row and the key the column. Nothing is remembered between calls, so the
 * caller must carry the returned position and ring into the next one.
 */
#include "reticle/ArrowKeySteering.hpp"

#include <array>

namespace waypointer {

namespace {

using D = Directional;
constexpr std::optional<Directional> none = std::nullopt;
constexpr bool N = false;  // near ring
constexpr bool F = true;   // far ring

// Rows: tl, t, tr, l, r, bl, b, br, then none (or c). Columns: up, left, right, down.
using Table = std::array<std::array<ArrowKeyStep, 4>, 9>;

// A key pointing outward goes to the same position in the far ring; from t, down clears the
// selection.
constexpr Table nearRing = {{
    {{{D::tl, F}, {D::tl, F}, {D::t, N}, {D::l, N}}},
    {{{D::t, F}, {D::tl, N}, {D::tr, N}, {none, N}}},
    {{{D::tr, F}, {D::t, N}, {D::tr, F}, {D::r, N}}},
    {{{D::tl, N}, {D::l, F}, {none, N}, {D::bl, N}}},
    {{{D::tr, N}, {none, N}, {D::r, F}, {D::br, N}}},
    {{{D::l, N}, {D::bl, F}, {D::b, N}, {D::bl, F}}},
    {{{none, N}, {D::bl, N}, {D::br, N}, {D::b, F}}},
    {{{D::r, N}, {D::b, N}, {D::br, F}, {D::br, F}}},
    {{{D::t, N}, {D::l, N}, {D::r, N}, {D::b, N}}},
}};

// Only t, l, r and b lead back to the near ring; a corner must first step to a side.
constexpr Table farRing = {{
    {{{D::tl, F}, {D::tl, F}, {D::t, F}, {D::l, F}}},
    {{{D::t, F}, {D::tl, F}, {D::tr, F}, {D::t, N}}},
    {{{D::tr, F}, {D::t, F}, {D::tr, F}, {D::r, F}}},
    {{{D::tl, F}, {D::l, F}, {D::l, N}, {D::bl, F}}},
    {{{D::tr, F}, {D::r, N}, {D::r, F}, {D::br, F}}},
    {{{D::l, F}, {D::bl, F}, {D::b, F}, {D::bl, F}}},
    {{{D::b, N}, {D::bl, F}, {D::br, F}, {D::b, F}}},
    {{{D::r, F}, {D::b, F}, {D::br, F}, {D::br, F}}},
    {{{D::t, F}, {D::l, F}, {D::r, F}, {D::b, F}}},
}};

int columnForKey(Directional key) {
    switch (key) {
        case D::t:
            return 0;
        case D::l:
            return 1;
        case D::r:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

ArrowKeyStep arrowKeyStep(std::optional<Directional> current, bool far, Directional key) {
    // Rows 0 to 7 rely on indexOf following the tables' row order.
    const int row = (!current || *current == D::c) ? 8 : indexOf(*current);
    return (far ? farRing : nearRing)[row][columnForKey(key)];
}

}  // namespace waypointer
