#pragma once

#include <cstdint>
#include <optional>

#include "settings/EnumCases.hpp"

namespace waypointer {

// An on/off setting without a built-in default. Readers decide what `undefined` means by
// testing either for `userEnabled` or for "not `userDisabled`".
enum class OptionalBool : std::int64_t { undefined = 0, userEnabled = 1, userDisabled = 2 };

template <>
struct EnumCases<OptionalBool> {
    static constexpr std::optional<OptionalBool> fromRaw(std::int64_t raw) {
        if (raw < 0 || raw > 2) {
            return std::nullopt;
        }
        return static_cast<OptionalBool>(raw);
    }
};

}  // namespace waypointer
