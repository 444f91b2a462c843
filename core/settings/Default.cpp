/*
 * Turns an integer into JSON where the full type is known.
 */
#include "settings/Default.hpp"

#include <nlohmann/json.hpp>

namespace waypointer {

void Default::storeInteger(std::int64_t value) {
    storeValue(value);
}

}  // namespace waypointer
