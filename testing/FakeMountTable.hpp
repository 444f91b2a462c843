#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/MountTable.hpp"

namespace waypointer::testing {

// Every folder's file system is in place unless a test names the folder.
class FakeMountTable : public MountTable {
public:
    std::optional<std::string> unmountedMountPointOf(const std::string& folder) const override {
        const auto found = unmountedFolders.find(folder);
        if (found == unmountedFolders.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Folder to the mount point it lies under, whose file system is not mounted.
    std::map<std::string, std::string> unmountedFolders;
};

}  // namespace waypointer::testing
