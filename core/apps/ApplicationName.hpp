#pragma once

#include <string>

namespace waypointer {

// An application's name as the program shows it: the desktop's name for its file, with every
// mention of the application file extension taken out, wherever it stands in the name.
inline std::string applicationName(std::string displayName, const std::string& extension) {
    const std::string mention = "." + extension;
    for (auto at = displayName.find(mention); at != std::string::npos;
         at = displayName.find(mention, at)) {
        displayName.erase(at, mention.size());
    }
    return displayName;
}

}  // namespace waypointer
