#include "foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptor when it goes out of scope, keeping errno for the caller.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            const int error = errno;
            close(fd_);
            errno = error;
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now: close reports the last write errors of some file systems.
    void closeNow() {
        const int fd = std::exchange(fd_, -1);
        if (close(fd) != 0) {
            throwErrno("cannot close");
        }
    }

private:
    int fd_;
};

void writeAll(int fd, const std::string& contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = write(fd, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("cannot write");
        }
        // write may take only a part: if it takes 4096 of 10000 bytes, the next call starts at
        // 4096 with 5904 to go.
        written += static_cast<size_t>(count);
    }
}

constexpr std::string_view temporarySuffix = ".tmp-";
// Holds the new contents of a file being written in place until that write is done.
constexpr std::string_view journalSuffix = ".replacing";
constexpr const char* accessControlList = "system.posix_acl_access";

fs::path journalOf(const fs::path& file) {
    return file.string() + std::string(journalSuffix);
}

// What the replaced file had and the system lets this process give its successor: a file
// system without owners or modes (FAT, say) is no reason to fail the write.
void takeOverAttributes(int fd, const fs::path& original, const struct stat& status) {
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {
        // Another owner takes privileges this process lacks; the group alone may still work.
        [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    }
    [[maybe_unused]] const int modeResult = fchmod(fd, status.st_mode & 07777);
    std::vector<char> list(256);
    for (;;) {
        const ssize_t size =
            getxattr(original.c_str(), accessControlList, list.data(), list.size());
        if (size >= 0) {
            [[maybe_unused]] const int aclResult =
                fsetxattr(fd, accessControlList, list.data(), static_cast<size_t>(size), 0);
            return;
        }
        if (errno != ERANGE || list.size() > 65536) {
            return;
        }
        list.resize(list.size() * 4);
    }
}

// A synced temporary beside target holding contents, with the attributes of the file it
// replaces when there is one.
std::string writeTemporaryBeside(const fs::path& target, const std::string& contents,
                                 const struct stat* replaced) {
    std::string temporary = target.string() + std::string(temporarySuffix) + "XXXXXX";
    Descriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        throwErrno("cannot create a temporary file in " + target.parent_path().string());
    }
    try {
        if (replaced) {
            takeOverAttributes(fd.get(), target, *replaced);
        }
        writeAll(fd.get(), contents);
        if (fsync(fd.get()) != 0) {
            throwErrno("cannot sync");
        }
        fd.closeNow();
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    return temporary;
}

// A rename must reach the disk too, or a crash can bring back the old file.
void syncDirectory(const fs::path& directory) {
    const Descriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throwErrno("cannot open folder");
    }
    if (fsync(fd.get()) != 0) {
        throwErrno("cannot sync folder");
    }
}

void renameOrRemove(const std::string& temporary, const fs::path& file) {
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        throwErrno("cannot replace");
    }
}

// The file opened for overwriting its own data, so that all its names see the new contents,
// with room for them taken in advance: running out of space half-way would tear it.
Descriptor openToOverwrite(const fs::path& file, std::size_t size) {
    Descriptor fd(open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        throwErrno("cannot open");
    }
    if (const int error = posix_fallocate(fd.get(), 0, static_cast<off_t>(size));
        error != 0 && error != EOPNOTSUPP && error != EINVAL) {
        errno = error;
        throwErrno("cannot write");
    }
    return fd;
}

void overwrite(Descriptor& fd, const std::string& contents) {
    writeAll(fd.get(), contents);
    if (ftruncate(fd.get(), static_cast<off_t>(contents.size())) != 0 || fsync(fd.get()) != 0) {
        throwErrno("cannot write");
    }
    fd.closeNow();
}

// The journal is complete once it has its name: it is written as a temporary first.
void writeInPlaceWithJournal(const fs::path& file, const std::string& contents) {
    Descriptor fd = openToOverwrite(file, contents.size());
    const fs::path journal = journalOf(file);
    renameOrRemove(writeTemporaryBeside(file, contents, nullptr), journal);
    syncDirectory(file.parent_path());
    overwrite(fd, contents);
    if (unlink(journal.c_str()) != 0) {
        throwErrno("cannot remove the journal");
    }
    syncDirectory(file.parent_path());
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder)
    : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
        throwErrno("cannot open folder");
    }
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            close(fd_);
            errno = error;
            throwErrno("cannot lock folder");
        }
    }
}

FolderLock::~FolderLock() {
    close(fd_);
}

fs::path linkTarget(const fs::path& path) {
    fs::path current = path;
    // As the system's own limit on links followed in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) {
            return current;
        }
        const fs::path next = fs::read_symlink(current, error);
        if (error) {
            throw std::system_error(error, "cannot read link " + current.string());
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
        current = current.lexically_normal();
    }
    throw std::system_error(ELOOP, std::generic_category(), path.string());
}

std::optional<std::string> readFileContents(const fs::path& file, std::size_t sizeLimit) {
    const Descriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwErrno("cannot open");
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(fd.get(), buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("cannot read");
        }
        if (contents.size() + static_cast<size_t>(count) > sizeLimit) {
            throw std::system_error(EFBIG, std::generic_category(), "cannot read");
        }
        contents.append(buffer, static_cast<size_t>(count));
    }
    return contents;
}

void replaceFileContents(const fs::path& file, const std::string& contents) {
    const fs::path target = linkTarget(file);
    fs::create_directories(target.parent_path());
    const FolderLock lock(target.parent_path());
    replaceLockedFileContents(target, contents);
}

void replaceLockedFileContents(const fs::path& file, const std::string& contents) {
    struct stat status {};
    const bool exists = stat(file.c_str(), &status) == 0;
    if (exists && S_ISREG(status.st_mode) && status.st_nlink > 1) {
        writeInPlaceWithJournal(file, contents);
        return;
    }
    renameOrRemove(writeTemporaryBeside(file, contents, exists ? &status : nullptr), file);
    syncDirectory(file.parent_path());
}

void removeAbandonedTemporaries(const fs::path& file) {
    const fs::path target = linkTarget(file);
    std::error_code error;
    if (!fs::is_directory(target.parent_path(), error)) {
        return;
    }
    const FolderLock lock(target.parent_path());
    const fs::path journal = journalOf(target);
    if (const auto unfinished = readFileContents(journal)) {
        Descriptor fd = openToOverwrite(target, unfinished->size());
        overwrite(fd, *unfinished);
        fs::remove(journal);
        syncDirectory(target.parent_path());
    }
    const std::string prefix = target.filename().string() + std::string(temporarySuffix);
    for (const auto& entry : fs::directory_iterator(target.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            fs::remove(entry.path(), error);
        }
    }
}

}  // namespace waypointer::linux_platform
