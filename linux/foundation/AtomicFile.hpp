#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

// Holds the lock on a folder (flock, which the system releases however the program ends)
// while in scope. Every write of a file below goes on under its folder's lock. Throws
// std::system_error.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Gives the file new contents in one step: a synced temporary beside it (a rename is atomic
// only within one file system) takes its name, and the folder is synced, so that after a crash
// the file is either the old one or the new one, never a torn one. Nothing is left behind when
// it fails. Throws std::system_error.
//
// A symbolic link is written through: the file it points at gets the contents (and is made
// when the link dangles), the link stays. The new file keeps the mode, owner and access
// control list of the one it replaces, as far as this process may set them. A file with more
// than one name (hard links) is written in place instead, so that every name keeps it: the new
// contents go to a synced journal beside it first, which the next tidying of the folder
// writes in again when the program was killed meanwhile.
//
// A program killed meanwhile leaves its temporary behind. Temporaries are made only while
// holding a lock on the folder, so one found while holding that lock belongs to no write in
// progress.
void replaceFileContents(const std::filesystem::path& file, const std::string& contents);
// As replaceFileContents, for a caller that holds the lock of the file's folder and has
// followed its links already (see linkTarget).
void replaceLockedFileContents(const std::filesystem::path& file, const std::string& contents);

// The path a chain of symbolic links leads to, which need not exist; the path itself when it
// is no link. Throws std::system_error for a loop.
std::filesystem::path linkTarget(const std::filesystem::path& path);

// The whole file, or nothing when it does not exist. A file larger than sizeLimit throws
// std::system_error with EFBIG; any other failure throws std::system_error too.
std::optional<std::string> readFileContents(const std::filesystem::path& file,
                                            std::size_t sizeLimit = SIZE_MAX);
// Removes the temporaries that writes of the file left when their program was killed, and
// finishes an in-place write that was killed half-way.
void removeAbandonedTemporaries(const std::filesystem::path& file);

}  // namespace waypointer::linux_platform
