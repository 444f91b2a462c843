#include "files/ItemTree.hpp"

#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "files/FileOperationError.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& item) {
    throw FileOperationError(errno, item);
}

// A descriptor that is closed when it goes out of scope.
struct OpenFile {
    OpenFile(int descriptor, const fs::path& item) : fd(descriptor) {
        if (fd < 0) {
            fail(item);
        }
    }
    ~OpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Some file systems report write errors only here.
    void close(const fs::path& item) {
        const int result = ::close(fd);
        fd = -1;
        if (result != 0) {
            fail(item);
        }
    }

    int fd;
};

// A copied folder gets its permissions and times once everything inside it is copied: a
// read-only folder could not take its entries, and each new entry would change its time.
struct PendingFolder {
    fs::path source;
    fs::path target;
    struct stat status;
};

struct stat statusOf(const fs::path& item) {
    struct stat status {};
    if (lstat(item.c_str(), &status) != 0) {
        fail(item);
    }
    return status;
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        entries.push_back(entry->path());
    }
    if (error) {
        throw FileOperationError(error.value(), folder);
    }
    return entries;
}

// File systems that cannot sync a folder say EINVAL; their entries reach the disk anyway.
void syncToDisk(int fd, const fs::path& item) {
    if (fsync(fd) != 0 && errno != EINVAL) {
        fail(item);
    }
}

void writeAll(int fd, const char* data, size_t size, const fs::path& source) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(source);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void copyBytes(int from, int to, const fs::path& source) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t count = read(from, buffer.data(), buffer.size());
        if (count == 0) {
            return;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(source);
        }
        writeAll(to, buffer.data(), static_cast<size_t>(count), source);
    }
}

// File systems without extended attributes, and namespaces only privileged processes may
// write (security., trusted.): the copy goes without them, as it would with any copy tool.
bool attributeCannotBeKept(int error) {
    return error == ENOTSUP || error == EPERM;
}

// Extended attributes hold, among others, the file's tags and access control lists.
void copyExtendedAttributes(int from, int to, const fs::path& source) {
    std::vector<char> names(XATTR_LIST_MAX);
    const ssize_t length = flistxattr(from, names.data(), names.size());
    if (length < 0) {
        if (errno == ENOTSUP) {
            return;
        }
        fail(source);
    }
    std::vector<char> value(XATTR_SIZE_MAX);
    for (const char* name = names.data(); name < names.data() + length;
         name += std::strlen(name) + 1) {
        const ssize_t size = fgetxattr(from, name, value.data(), value.size());
        if (size < 0) {
            if (errno == ENODATA) {  // removed meanwhile
                continue;
            }
            fail(source);
        }
        if (fsetxattr(to, name, value.data(), static_cast<size_t>(size), 0) != 0 &&
            !attributeCannotBeKept(errno)) {
            fail(source);
        }
    }
}

void copyOwnerModeAndTimes(int fd, const struct stat& status, const fs::path& source) {
    // Ownership first: changing it clears the set-user-ID bits the mode then restores.
    if (fchown(fd, status.st_uid, status.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        // Not allowed: the copy belongs to whoever copies it, like any new file.
    }
    if (fchmod(fd, status.st_mode & 07777) != 0) {
        fail(source);
    }
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (futimens(fd, times) != 0) {
        fail(source);
    }
}

void copyEntry(const fs::path& source, const fs::path& target, std::vector<PendingFolder>& folders,
               bool& created);

void copyFolder(const fs::path& source, const struct stat& status, const fs::path& target,
                std::vector<PendingFolder>& folders, bool& created) {
    if (mkdir(target.c_str(), S_IRWXU) != 0) {
        fail(source);
    }
    created = true;
    folders.push_back({source, target, status});
    for (const fs::path& entry : entriesOf(source)) {
        bool entryCreated = false;
        copyEntry(entry, target / entry.filename(), folders, entryCreated);
    }
}

void finishFolder(const PendingFolder& folder) {
    const OpenFile from(open(folder.source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                        folder.source);
    const OpenFile to(open(folder.target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                      folder.source);
    copyExtendedAttributes(from.fd, to.fd, folder.source);
    copyOwnerModeAndTimes(to.fd, folder.status, folder.source);
    syncToDisk(to.fd, folder.source);
}

void copyFile(const fs::path& source, const struct stat& status, const fs::path& target,
              bool& created) {
    const OpenFile from(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), source);
    OpenFile to(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     S_IRUSR | S_IWUSR),
                source);
    created = true;
    copyBytes(from.fd, to.fd, source);
    copyExtendedAttributes(from.fd, to.fd, source);
    copyOwnerModeAndTimes(to.fd, status, source);
    syncToDisk(to.fd, source);
    to.close(source);
}

void copySymbolicLink(const fs::path& source, const struct stat& status, const fs::path& target,
                      bool& created) {
    std::error_code error;
    const fs::path destination = fs::read_symlink(source, error);
    if (error) {
        throw FileOperationError(error.value(), source);
    }
    if (symlink(destination.c_str(), target.c_str()) != 0) {
        fail(source);
    }
    created = true;
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        fail(source);
    }
}

void copyEntry(const fs::path& source, const fs::path& target, std::vector<PendingFolder>& folders,
               bool& created) {
    const struct stat status = statusOf(source);
    if (S_ISDIR(status.st_mode)) {
        copyFolder(source, status, target, folders, created);
    } else if (S_ISREG(status.st_mode)) {
        copyFile(source, status, target, created);
    } else if (S_ISLNK(status.st_mode)) {
        copySymbolicLink(source, status, target, created);
    } else {
        throw FileOperationError(ENOTSUP, source, "sockets, pipes and devices can’t be copied");
    }
}

[[noreturn]] void failRemovalCheck(const fs::path& folder) {
    const int error = errno;
    throw FileOperationError(
        error, folder,
        std::string("the original can’t be removed: ") + std::generic_category().message(error));
}

void checkEntriesRemovable(const fs::path& folder) {
    if (faccessat(AT_FDCWD, folder.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) != 0) {
        failRemovalCheck(folder);
    }
    for (const fs::path& entry : entriesOf(folder)) {
        if (isFolder(entry)) {
            checkEntriesRemovable(entry);
        }
    }
}

}  // namespace

bool somethingAt(const fs::path& item) {
    struct stat status {};
    return lstat(item.c_str(), &status) == 0;
}

bool isFolder(const fs::path& item) {
    struct stat status {};
    return lstat(item.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void copyItemTree(const fs::path& source, const fs::path& target) {
    std::vector<PendingFolder> folders;
    bool created = false;
    try {
        copyEntry(source, target, folders, created);
        std::for_each(folders.rbegin(), folders.rend(), finishFolder);
    } catch (...) {
        if (created) {
            removeOwnCopy(target);
        }
        throw;
    }
}

void checkRemovable(const fs::path& item) {
    const fs::path folder = item.parent_path();
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        failRemovalCheck(folder);
    }
    if (S_ISDIR(statusOf(item).st_mode)) {
        checkEntriesRemovable(item);
    }
}

void removeItemTree(const fs::path& item) {
    std::error_code error;
    fs::remove_all(item, error);
    if (error) {
        throw FileOperationError(error.value(), item);
    }
}

void removeOwnCopy(const fs::path& item) noexcept {
    if (isFolder(item)) {
        chmod(item.c_str(), S_IRWXU);
        try {
            for (const fs::path& entry : entriesOf(item)) {
                removeOwnCopy(entry);
            }
        } catch (const FileOperationError&) {
            // What cannot be listed cannot be removed either; the rest still goes.
        }
    }
    std::error_code ignored;
    fs::remove(item, ignored);
}

void syncFolder(const fs::path& folder) {
    const OpenFile directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
    syncToDisk(directory.fd, folder);
}

}  // namespace waypointer::linux_platform
