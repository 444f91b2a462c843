/*
 * Strips the application file extension out of display names.
 */
#include "apps/ApplicationNames.hpp"

namespace waypointer {

std::string applicationName(std::string displayName, const std::string& extension) {
    // With an empty extension the part would be a lone ".", and "Node.js" would turn into
    // "Nodejs".
    if (extension.empty()) {
        return displayName;
    }
    const std::string part = "." + extension;
    for (auto at = displayName.find(part); at != std::string::npos;
         at = displayName.find(part, at)) {
        displayName.erase(at, part.size());
    }
    return displayName;
}

}  // namespace waypointer
