/*
 * Keeps, by device and inode of an original, the path and snapshot of its copy, so that another
 * name of it can be hard-linked instead of copied again. Copying a file asks here first and
 * records the new copy afterwards. Once a staged copy is renamed, its paths must be updated too,
 * or the next lookup finds nothing there and drops the entry.
 */
#include "files/LinkTable.hpp"

#include <unistd.h>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

// Works because copyFile gives the copy its original's times before remembering it; where the
// destination rounds them, the match fails and the file is copied in full.
bool sameContents(const ItemSnapshot& copy, const struct stat& original) {
    return copy.size == original.st_size && copy.modified.tv_sec == original.st_mtim.tv_sec &&
           copy.modified.tv_nsec == original.st_mtim.tv_nsec;
}

}  // namespace

void LinkTable::remember(const struct stat& original, const fs::path& path,
                         std::optional<std::uint64_t> contents) {
    const std::optional<ItemSnapshot> copy = snapshotAt(path);
    if (!copy) {
        return;
    }
    const std::lock_guard guard(mutex_);
    copies_.insert_or_assign({original.st_dev, original.st_ino},
                             Copy{.path = path, .identity = *copy, .contents = contents});
}

std::optional<LinkTable::Copy> LinkTable::linkToEarlierCopy(const struct stat& original,
                                                            const fs::path& target) {
    const std::lock_guard guard(mutex_);
    const auto earlier = copies_.find({original.st_dev, original.st_ino});
    if (earlier == copies_.end()) {
        return std::nullopt;
    }
    const Copy& copy = earlier->second;
    struct stat now {};
    // A copy edited, replaced or removed since, or an original changed since, is another
    // file now.
    if (lstat(copy.path.c_str(), &now) != 0 || !copy.identity.isUnchanged(now)) {
        copies_.erase(earlier);
        return std::nullopt;
    }
    // The entry stays: the copy itself is intact, and a link that fails for this target may
    // succeed for another.
    if (!sameContents(copy.identity, original) || link(copy.path.c_str(), target.c_str()) != 0) {
        return std::nullopt;
    }
    return copy;
}

void LinkTable::moved(const fs::path& from, const fs::path& to) {
    const std::lock_guard guard(mutex_);
    for (auto& [original, copy] : copies_) {
        // With `from` /b/tmp and `to` /b/new, /b/tmp/x gives x and becomes /b/new/x, while /c/x
        // gives a path starting with `..` and stays.
        const fs::path inside = copy.path.lexically_relative(from);
        if (copy.path == from) {
            copy.path = to;
        } else if (!inside.empty() && *inside.begin() != "..") {
            copy.path = to / inside;
        }
    }
}

}  // namespace waypointer::linux_platform
