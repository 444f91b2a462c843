#pragma once

#include <optional>
#include <string>
#include <vector>

namespace waypointer {

// What a cached cell picture was built from. A file picture records its tags and label, an
// application picture its badge.
struct ImageInfo {
    std::optional<std::string> badge;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> label;
};

}  // namespace waypointer
