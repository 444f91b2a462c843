/*
 * Reads files whole and replaces them by way of a temporary: lock the folder, write and sync the
 * temporary, rename it over the file, sync the folder. Replacing and clearing up both take the
 * folder's lock, which is how the clearing tells an abandoned temporary from one still being
 * written. Reading takes no lock, since the rename shows it either the old file or the new one.
 */
#include "foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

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

// Holds the folder's lock while in scope.
class FolderLock {
public:
    // Waits for as long as another holder keeps the lock. Each open of the folder locks on its
    // own, so a thread that took the lock twice for one folder would wait for itself for ever.
    explicit FolderLock(const fs::path& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) {
            throwErrno("cannot open folder");
        }
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // The destructor does not run when the constructor throws, so the descriptor is
                // closed here, with errno kept from what close may set.
                const int error = errno;
                close(fd_);
                errno = error;
                throwErrno("cannot lock folder");
            }
        }
    }
    ~FolderLock() { close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

std::string writeTemporaryBeside(const fs::path& target, const std::string& contents) {
    // mkostemp fills in the six X's in place: "a.json" becomes something like "a.json.tmp-k3Xp9Q",
    // which the prefix in removeAbandonedTemporaries matches.
    std::string temporary = target.string() + std::string(temporarySuffix) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throwErrno("cannot create a temporary file in " + target.parent_path().string());
    }
    try {
        writeAll(fd, contents);
        // Without this sync, a crash after the rename could leave the file's name on contents that
        // never reached the disk.
        if (fsync(fd) != 0) {
            throwErrno("cannot sync");
        }
    } catch (...) {
        // The exception already carries its error number, so close and unlink cannot change what
        // is reported.
        close(fd);
        unlink(temporary.c_str());
        throw;
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        throwErrno("cannot close");
    }
    return temporary;
}

// A rename must reach the disk too, or a crash can bring back the old file.
void syncDirectory(const fs::path& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throwErrno("cannot open folder");
    }
    const int result = fsync(fd);
    close(fd);
    if (result != 0) {
        throwErrno("cannot sync folder");
    }
}

}  // namespace

std::optional<std::string> readFileContents(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file gives nothing, while an empty one gives an empty string.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwErrno("cannot open");
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            close(fd);
            errno = error;
            throwErrno("cannot read");
        }
        contents.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    return contents;
}

void replaceFileContents(const fs::path& file, const std::string& contents) {
    const FolderLock lock(file.parent_path());
    const std::string temporary = writeTemporaryBeside(file, contents);
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        throwErrno("cannot replace");
    }
    // The new contents have their place by now: a throw from here means only that they may not
    // outlast a crash.
    syncDirectory(file.parent_path());
}

void removeAbandonedTemporaries(const fs::path& file) {
    std::error_code error;
    // The lock's constructor throws for a folder it cannot open; a folder that does not exist yet
    // simply has nothing to clear.
    if (!fs::is_directory(file.parent_path(), error)) {
        return;
    }
    const FolderLock lock(file.parent_path());
    const std::string prefix = file.filename().string() + std::string(temporarySuffix);
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            fs::remove(entry.path(), error);
        }
    }
}

}  // namespace waypointer::linux_platform
