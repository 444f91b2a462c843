#include "files/OriginalRemoval.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

#include "files/ContentFingerprint.hpp"
#include "files/FilesBeingWritten.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

// The names in an open folder.
std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    const int listed = dup(folder);
    DIR* directory = listed < 0 ? nullptr : fdopendir(listed);
    if (!directory) {
        if (listed >= 0) {
            close(listed);
        }
        return names;
    }
    rewinddir(directory);
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(directory);
    return names;
}

// Works below an open folder, entry by entry, so that no path is looked up twice: an entry
// is checked and removed through the same folder, even when the folders above it are
// renamed meanwhile.
class OriginalRemoval {
public:
    Leftovers leftovers;

    void removeEntry(int folder, const CopiedItem& entry, const fs::path& shown) {
        struct stat status {};
        if (fstatat(folder, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {  // gone already: nothing to do
                failed(errno, shown);
            }
            return;
        }
        if (!entry.identity.isUnchanged(status)) {
            leftovers.changed.push_back(shown);
            return;
        }
        if (S_ISREG(status.st_mode) && beingWritten(status)) {
            leftovers.inUse.push_back(shown);
            return;
        }
        if (S_ISREG(status.st_mode) && entry.contents && !holdsCopiedBytes(folder, entry)) {
            leftovers.changed.push_back(shown);
            return;
        }
        if (S_ISDIR(status.st_mode) && !emptyFolder(folder, entry, shown)) {
            return;
        }
        if (unlinkat(folder, entry.name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
            errno != ENOENT) {
            if (errno == ENOTEMPTY || errno == EEXIST) {  // an entry appeared just now
                leftovers.changed.push_back(shown);
            } else {
                failed(errno, shown);
            }
        }
    }

private:
    // Looks at what other programs do only once there is a file to remove.
    bool beingWritten(const struct stat& status) {
        if (!writers_) {
            writers_ = FilesBeingWritten::now();
        }
        return writers_->contains(status.st_dev, status.st_ino);
    }

    // Whether the file still has the bytes of its copy; writes through a memory map change
    // nothing else.
    static bool holdsCopiedBytes(int folder, const CopiedItem& entry) {
        const int fd = openat(folder, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat status {};
        const bool same = fstat(fd, &status) == 0 && entry.identity.isSameItem(status) &&
                          ContentFingerprint::ofFile(fd) == entry.contents;
        close(fd);
        return same;
    }

    // Removes what was copied from the folder; false when something stays in it.
    bool emptyFolder(int parent, const CopiedItem& folder, const fs::path& shown) {
        const int fd =
            openat(parent, folder.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            failed(errno, shown);
            return false;
        }
        struct stat status {};
        if (fstat(fd, &status) != 0 || !folder.identity.isSameItem(status)) {
            close(fd);
            leftovers.changed.push_back(shown);
            return false;
        }
        std::set<std::string> copiedNames;
        for (const CopiedItem& entry : folder.entries) {
            copiedNames.insert(entry.name);
            removeEntry(fd, entry, shown / entry.name);
        }
        const std::vector<std::string> remaining = namesIn(fd);
        close(fd);
        // Entries that were copied and stay are named already; the others appeared since.
        for (const std::string& name : remaining) {
            if (!copiedNames.contains(name)) {
                leftovers.changed.push_back(shown / name);
            }
        }
        return remaining.empty();
    }

    void failed(int error, const fs::path& shown) {
        if (!leftovers.failure) {
            leftovers.failure = FileOperationError(error, shown);
        }
    }

    std::optional<FilesBeingWritten> writers_;
};

}  // namespace

Leftovers removeCopiedOriginal(const fs::path& item, const CopiedItem& copied) {
    OriginalRemoval removal;
    const fs::path folder = item.parent_path().empty() ? "." : item.parent_path();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        removal.leftovers.failure = FileOperationError(errno, folder);
        return removal.leftovers;
    }
    removal.removeEntry(fd, copied, item.filename());
    close(fd);
    std::sort(removal.leftovers.changed.begin(), removal.leftovers.changed.end());
    std::sort(removal.leftovers.inUse.begin(), removal.leftovers.inUse.end());
    return removal.leftovers;
}

}  // namespace waypointer::linux_platform
