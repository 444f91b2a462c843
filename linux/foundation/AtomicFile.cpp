#include "foundation/AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
        written += static_cast<size_t>(count);
    }
}

std::string writeTemporaryBeside(const fs::path& target, const std::string& contents) {
    std::string temporary = target.string() + ".tmp-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        throwErrno("cannot create a temporary file in " + target.parent_path().string());
    }
    try {
        writeAll(fd, contents);
        if (fsync(fd) != 0) {
            throwErrno("cannot sync");
        }
    } catch (...) {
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
    const std::string temporary = writeTemporaryBeside(file, contents);
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        throwErrno("cannot replace");
    }
    syncDirectory(file.parent_path());
}

}  // namespace waypointer::linux_platform
