/*
 * Records a stat result as a snapshot and matches later results against it; the path functions
 * only add the lstat call.
 */
#include "files/ItemSnapshot.hpp"

namespace waypointer::linux_platform {

ItemSnapshot ItemSnapshot::of(const struct stat& status) {
    return {.kind = status.st_mode & S_IFMT,
            .device = status.st_dev,
            .inode = status.st_ino,
            .size = status.st_size,
            .modified = status.st_mtim};
}

bool ItemSnapshot::isSameItem(const struct stat& status) const {
    return status.st_dev == device && status.st_ino == inode;
}

bool ItemSnapshot::isUnchanged(const struct stat& status) const {
    // An inode number freed by a deletion can be reused, so the same numbers may now belong to
    // another kind of item.
    if (!isSameItem(status) || (status.st_mode & S_IFMT) != kind) {
        return false;
    }
    // Nanoseconds count too: 12 bytes modified at 5.1 s and 12 bytes at 5.3 s differ.
    return isFolder() || (status.st_size == size && status.st_mtim.tv_sec == modified.tv_sec &&
                          status.st_mtim.tv_nsec == modified.tv_nsec);
}

std::optional<ItemSnapshot> snapshotAt(const std::filesystem::path& item) {
    struct stat status {};
    if (lstat(item.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return ItemSnapshot::of(status);
}

bool holds(const std::filesystem::path& item, const ItemSnapshot& identity) {
    struct stat status {};
    // Any lstat failure answers false, so false does not prove that the item is gone.
    return lstat(item.c_str(), &status) == 0 && identity.isSameItem(status);
}

}  // namespace waypointer::linux_platform
