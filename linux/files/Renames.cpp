#include "files/Renames.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "files/ItemTree.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

// A second name and then the removal of the first: link() refuses an existing name.
int linkThenUnlink(const fs::path& from, const fs::path& to) {
    if (link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (unlink(from.c_str()) != 0) {
        const int error = errno;
        unlink(to.c_str());
        return error;
    }
    return 0;
}

// For file systems that offer neither no-replace renames nor hard links: another process
// could take the name between the check and the rename, a window of microseconds on
// storage the program has no safer way to use.
int renameIfFree(const fs::path& from, const fs::path& to) {
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool unsupportedFlag(int error) {
    return error == EINVAL || error == ENOSYS;
}

}  // namespace

int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    const int error = errno;
    if (!unsupportedFlag(error)) {
        return error;
    }
    // EINVAL also means "a folder into itself"; the fallbacks fail the same way then.
    if (!isFolder(from)) {
        const int linked = linkThenUnlink(from, to);
        if (linked == 0 || linked == EEXIST || linked == ENOENT) {
            return linked;
        }
    }
    return renameIfFree(from, to);
}

int exchangeItems(const fs::path& first, const fs::path& second) {
    return renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

fs::path unusedNameBeside(const fs::path& item) {
    // Short enough that the whole name stays within the 255 bytes a file name may have.
    const std::string stem = item.filename().string().substr(0, 200);
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> suffix;
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "%016llx", suffix(random));
        const fs::path candidate = item.parent_path() / ("." + stem + ".waypointer-" + name);
        struct stat status {};
        // Any failure other than "exists" shows again, with its reason, when the item is made.
        if (lstat(candidate.c_str(), &status) != 0) {
            return candidate;
        }
    }
}

}  // namespace waypointer::linux_platform
