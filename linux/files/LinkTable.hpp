#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "files/ItemSnapshot.hpp"

namespace waypointer::linux_platform {

// The copies made of files that have several names (hard links), so that another name of such
// a file, copied later, becomes another name of its copy, as it was of the original: within
// one copied folder, and across the items of a drop, each moved on its own. A copy
// is linked to only while it and the original are both as they were when it was made.
class LinkTable {
public:
    struct Copy {
        std::filesystem::path path;
        ItemSnapshot identity;
        std::optional<std::uint64_t> contents;
    };

    // The copy at `path` (as it is now) was made of `original`.
    void remember(const struct stat& original, const std::filesystem::path& path,
                  std::optional<std::uint64_t> contents);
    // Makes `target` another name of the earlier copy of `original`; none, having made
    // nothing, when there is none (or it or the original changed since), or the file system
    // there has no hard links.
    std::optional<Copy> linkToEarlierCopy(const struct stat& original,
                                          const std::filesystem::path& target);
    // A copy made under `from` got its place at `to`.
    void moved(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    std::mutex mutex_;
    std::map<std::pair<dev_t, ino_t>, Copy> copies_;
};

}  // namespace waypointer::linux_platform
