#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace waypointer {

// What a drag over a drop target would do, shown as the pointer's feedback. Each value is one bit
// of a drag-operation mask; none is the empty mask.
enum class DragOperation { none = 0, copy = 1, link = 2, generic = 4, move = 16 };

// What a drag carries: its number of items, the files among them and the other URLs.
struct DragPasteboard {
    std::size_t itemCount = 0;
    // Absolute paths of the items given as file URLs.
    std::vector<std::string> files;
    // The items given as URLs that are not file URLs, as texts.
    std::vector<std::string> urls;
};

}  // namespace waypointer
