#pragma once

#include <functional>
#include <string>
#include <vector>

namespace waypointer {

// What the user decided for moved items whose names are already taken in the target folder.
// Merge, for a folder onto a folder, moves the items of the one into the other.
enum class ReplaceResponse { keepBoth = 0, stop = 1, replace = 2, merge = 3 };

// Receives each answer with the items it applies to.
using ReplaceCallback = std::function<void(ReplaceResponse, const std::vector<std::string>&)>;

}  // namespace waypointer
