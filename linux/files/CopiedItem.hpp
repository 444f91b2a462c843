#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/ItemSnapshot.hpp"

namespace waypointer::linux_platform {

// What a copy read: each entry of the copied item, as it was when it was copied. The
// original's entries are removed after a move only where they still match this.
struct CopiedItem {
    // The entry's name in its folder; for the copied item itself, its own name.
    std::string name;
    ItemSnapshot identity;
    // Of a folder, what was in it.
    std::vector<CopiedItem> entries;
    // Of a file not too large, the fingerprint of the bytes copied.
    std::optional<std::uint64_t> contents;
};

}  // namespace waypointer::linux_platform
