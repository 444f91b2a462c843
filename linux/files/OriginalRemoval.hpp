#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "files/CopiedItem.hpp"
#include "files/FileOperationError.hpp"

namespace waypointer::linux_platform {

// What stayed of an original after its copy was made.
struct Leftovers {
    // What changed or appeared while the item was being copied, by its path from the item's
    // folder ("Project/new.txt"), sorted.
    std::vector<std::filesystem::path> changed;
    // Files another program had open for writing (or mapped to write to) when they were to
    // go, by their path from the item's folder, sorted.
    std::vector<std::filesystem::path> inUse;
    // The first entry that could not be removed for another reason.
    std::optional<FileOperationError> failure;

    bool empty() const { return changed.empty() && inUse.empty() && !failure; }
};

// Removes the original `item` of a copy, entry by entry, but only what is still as it was
// copied (same size and time, and the same bytes where the copy took their fingerprint) and
// what no program is writing to: a file saved, added or being written meanwhile stays, and so
// do the folders that hold it. What is
// gone already is skipped, so that an interrupted removal can be carried on.
Leftovers removeCopiedOriginal(const std::filesystem::path& item, const CopiedItem& copied);

}  // namespace waypointer::linux_platform
