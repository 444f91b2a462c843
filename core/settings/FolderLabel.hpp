/*
 * Defines the integers that stand for folder labels in the store and turns them back into cases.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "settings/EnumCases.hpp"

namespace waypointer {

// How a folder cell labels its picture.
enum class FolderLabel : std::int64_t { off = 1, acronym = 2, truncatedName = 3 };

template <>
struct EnumCases<FolderLabel> {
    static constexpr std::optional<FolderLabel> fromRaw(std::int64_t raw) {
        // These bounds must follow the enumerators: a new case 4 would be rejected until they are
        // widened.
        if (raw < 1 || raw > 3) {
            return std::nullopt;
        }
        return static_cast<FolderLabel>(raw);
    }
};

}  // namespace waypointer
