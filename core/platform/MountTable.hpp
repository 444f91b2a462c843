#pragma once

#include <optional>
#include <string>

namespace waypointer {

// The file systems the system mounts, and which of them are mounted now.
class MountTable {
public:
    virtual ~MountTable() = default;

    // The mount point the folder is, or lies under, while its file system is not mounted
    // there: what is written there then goes into the bare mount point and is hidden once the
    // drive is mounted again. None when the folder's file system is in place.
    virtual std::optional<std::string> unmountedMountPointOf(const std::string& folder) const = 0;
};

}  // namespace waypointer
