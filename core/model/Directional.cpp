/*
 * Names the cells from a table in raw value order; ReticleSpec uses the names as JSON members.
 */
#include "model/Directional.hpp"

namespace waypointer {

const char* nameOf(Directional d) {
    static constexpr const char* names[] = {"tl", "t", "tr", "l", "r", "bl", "b", "br", "c"};
    return names[indexOf(d)];
}

}  // namespace waypointer
