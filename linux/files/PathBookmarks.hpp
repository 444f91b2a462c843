#pragma once

#include "platform/Bookmarks.hpp"

namespace waypointer::linux_platform {

// Bookmarks that find an item by its path. Access to files on Linux follows the user's
// permissions, not grants to a program, so a bookmark only has to find the item again:
//   {"path": absolute canonical path, "homeRelativePath": path inside $HOME, when it is}
// The second finds items in a home folder that was moved or renamed. An item on a drive or
// share that is not mounted (yet) does not resolve.
class PathBookmarks : public Bookmarks {
public:
    // None when nothing exists at the path.
    std::optional<nlohmann::json> create(const std::string& path) const override;
    // The stored path while something exists there, else the same place under the current
    // home folder; none for data this class did not write.
    std::optional<std::string> resolve(const nlohmann::json& data) const override;
    // Whether the item is there.
    bool startAccessing(const std::string& path) override;
    void stopAccessing(const std::string& path) override;
};

}  // namespace waypointer::linux_platform
