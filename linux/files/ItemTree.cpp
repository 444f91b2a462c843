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

#include "files/ContentFingerprint.hpp"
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

// What a copy in progress keeps track of.
struct CopyContext {
    std::vector<PendingFolder> folders;
    // The copy of each file that has several names (hard links): its other names become
    // names of the same copy.
    LinkTable& links;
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

// From the current offsets of both up to the end, for file systems that cannot tell where
// the holes are.
void copyBytes(int from, int to, const fs::path& source, ContentFingerprint* fingerprint) {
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
        if (fingerprint) {
            fingerprint->add(buffer.data(), static_cast<size_t>(count));
        }
    }
}

void copyStretch(int from, int to, off_t start, off_t end, std::vector<char>& buffer,
                 const fs::path& source) {
    if (lseek(from, start, SEEK_SET) < 0 || lseek(to, start, SEEK_SET) < 0) {
        fail(source);
    }
    while (start < end) {
        const size_t wanted =
            static_cast<size_t>(std::min<off_t>(end - start, static_cast<off_t>(buffer.size())));
        const ssize_t count = read(from, buffer.data(), wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail(source);
        }
        if (count == 0) {  // the file was shortened meanwhile
            return;
        }
        writeAll(to, buffer.data(), static_cast<size_t>(count), source);
        start += count;
    }
}

// Writes only the stretches that hold data, so that the holes of a sparse file (a disk image,
// say) stay holes and take no space; the copy then gets the whole length. A file with as many
// blocks as its length needs has no holes and is copied in one go, its bytes going into the
// fingerprint when one is asked for; answers whether they did.
bool copyData(int from, int to, const struct stat& status, const fs::path& source,
              ContentFingerprint* fingerprint) {
    if (status.st_blocks * 512 >= status.st_size) {
        copyBytes(from, to, source, fingerprint);
        return true;
    }
    std::vector<char> buffer(1 << 20);
    off_t end = 0;
    for (;;) {
        const off_t data = lseek(from, end, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {  // nothing but holes from here on
            break;
        }
        if (data < 0 && errno == EINVAL) {  // holes unknown here: everything is data
            copyBytes(from, to, source, fingerprint);
            return true;
        }
        const off_t hole = data < 0 ? -1 : lseek(from, data, SEEK_HOLE);
        if (hole < 0) {
            fail(source);
        }
        copyStretch(from, to, data, hole, buffer, source);
        end = hole;
    }
    if (ftruncate(to, std::max(status.st_size, end)) != 0) {
        fail(source);
    }
    return false;
}

// What the destination cannot store is no reason to refuse a copy, as with any copy tool:
// file systems without extended attributes, owners, modes or fine times (FAT and exFAT on USB
// sticks say ENOSYS, EPERM or EINVAL), and namespaces or mode bits (set-group-ID) that only
// privileged processes may write. The copy then goes without them.
bool attributeCannotBeKept(int error) {
    return error == ENOTSUP || error == EPERM || error == ENOSYS || error == EINVAL;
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

void keepWhatCanBeKept(int result, const fs::path& source) {
    if (result != 0 && !attributeCannotBeKept(errno)) {
        fail(source);
    }
}

void copyOwnerModeAndTimes(int fd, const struct stat& status, const fs::path& source) {
    // Ownership first: changing it clears the set-user-ID bits the mode then restores.
    if (fchown(fd, status.st_uid, status.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        // Not allowed: the copy belongs to whoever copies it, like any new file.
    }
    // Without the set-ID and sticky bits where they are refused: the permissions still count.
    if (fchmod(fd, status.st_mode & 07777) != 0) {
        keepWhatCanBeKept(fchmod(fd, status.st_mode & 0777), source);
    }
    const timespec times[2] = {status.st_atim, status.st_mtim};
    keepWhatCanBeKept(futimens(fd, times), source);
}

// Pipes, sockets and devices can be neither opened for this nor written: they are made anew,
// as the same kind of node, and given their owner, mode and times by name.
void copySpecialFile(const fs::path& source, const struct stat& status, const fs::path& target,
                     bool& created) {
    if (mknod(target.c_str(), (status.st_mode & S_IFMT) | S_IRUSR | S_IWUSR, status.st_rdev) != 0) {
        const int error = errno;
        const bool device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
        throw FileOperationError(
            error, source,
            std::string(device && error == EPERM
                            ? "a device can’t be made without privileges: "
                            : "a pipe, socket or device can’t be made there: ") +
                std::generic_category().message(error));
    }
    created = true;
    if (fchownat(AT_FDCWD, target.c_str(), status.st_uid, status.st_gid, AT_SYMLINK_NOFOLLOW) !=
        0) {
        // Not allowed: as for files, the copy belongs to whoever copies it.
    }
    keepWhatCanBeKept(fchmodat(AT_FDCWD, target.c_str(), status.st_mode & 07777, 0), source);
    const timespec times[2] = {status.st_atim, status.st_mtim};
    keepWhatCanBeKept(utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW), source);
}

CopiedItem copyEntry(const fs::path& source, const fs::path& target, CopyContext& context,
                     bool& created);

CopiedItem copyFolder(const fs::path& source, const struct stat& status, const fs::path& target,
                      CopyContext& context, bool& created) {
    if (mkdir(target.c_str(), S_IRWXU) != 0) {
        fail(source);
    }
    created = true;
    context.folders.push_back({source, target, status});
    CopiedItem copied{.name = source.filename().string(),
                      .identity = ItemSnapshot::of(status),
                      .entries = {},
                      .contents = std::nullopt};
    for (const fs::path& entry : entriesOf(source)) {
        bool entryCreated = false;
        copied.entries.push_back(
            copyEntry(entry, target / entry.filename(), context, entryCreated));
    }
    return copied;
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

// The identity is read from the opened file, so that it describes what was copied even when
// the path is given another file meanwhile. The fingerprint is of the bytes copied: the
// original goes later only if it still holds them.
void copyFile(const fs::path& source, const fs::path& target, CopyContext& context, bool& created,
              CopiedItem& copied) {
    const OpenFile from(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), source);
    struct stat status {};
    if (fstat(from.fd, &status) != 0) {
        fail(source);
    }
    OpenFile to(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     S_IRUSR | S_IWUSR),
                source);
    created = true;
    ContentFingerprint fingerprint;
    const bool small = status.st_size <= ContentFingerprint::largestFile;
    if (copyData(from.fd, to.fd, status, source, small ? &fingerprint : nullptr) && small) {
        copied.contents = fingerprint.value();
    }
    copyExtendedAttributes(from.fd, to.fd, source);
    copyOwnerModeAndTimes(to.fd, status, source);
    syncToDisk(to.fd, source);
    to.close(source);
    if (status.st_nlink > 1) {
        context.links.remember(status, target, copied.contents);
    }
    copied.identity = ItemSnapshot::of(status);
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
    keepWhatCanBeKept(utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW), source);
}

CopiedItem copyEntry(const fs::path& source, const fs::path& target, CopyContext& context,
                     bool& created) {
    const struct stat status = statusOf(source);
    if (S_ISDIR(status.st_mode)) {
        return copyFolder(source, status, target, context, created);
    }
    CopiedItem copied{.name = source.filename().string(),
                      .identity = ItemSnapshot::of(status),
                      .entries = {},
                      .contents = std::nullopt};
    if (S_ISREG(status.st_mode)) {
        if (const auto earlier = context.links.linkToEarlierCopy(status, target)) {
            created = true;
            copied.contents = earlier->contents;
        } else {
            copyFile(source, target, context, created, copied);
        }
    } else if (S_ISLNK(status.st_mode)) {
        copySymbolicLink(source, status, target, created);
    } else {
        copySpecialFile(source, status, target, created);
    }
    return copied;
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

CopiedItem copyItemTree(const fs::path& source, const fs::path& target, LinkTable& links) {
    CopyContext context{.folders = {}, .links = links};
    bool created = false;
    try {
        CopiedItem copied = copyEntry(source, target, context, created);
        std::for_each(context.folders.rbegin(), context.folders.rend(), finishFolder);
        return copied;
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
