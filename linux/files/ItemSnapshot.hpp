#pragma once

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace waypointer::linux_platform {

// An item on disk as it was at one moment: which item it is (device and inode), of what kind,
// and how large and when last modified. Enough to tell later whether a path still holds that
// item, and whether its contents may have changed since.
struct ItemSnapshot {
    mode_t kind = 0;  // the S_IFMT bits: file, folder, link, ...
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static ItemSnapshot of(const struct stat& status);

    bool isSameItem(const struct stat& status) const;
    // The same item of the same kind, and for all but folders the same size and modification
    // time. A folder's own time changes with every entry added or removed, which its entries
    // are checked for instead.
    bool isUnchanged(const struct stat& status) const;
    bool isFolder() const { return S_ISDIR(kind); }
};

// A snapshot of what is at the path itself (a link, not what it points to); none when
// nothing is there or the path cannot be looked at.
std::optional<ItemSnapshot> snapshotAt(const std::filesystem::path& item);

// Whether the path holds the given item.
bool holds(const std::filesystem::path& item, const ItemSnapshot& identity);

}  // namespace waypointer::linux_platform
