#pragma once

#include <filesystem>

#include "files/CopiedItem.hpp"
#include "files/LinkTable.hpp"

// Whole items (a file, a symbolic link, or a folder with everything inside it) on disk. The
// operations that can fail throw FileOperationError naming the item concerned.
namespace waypointer::linux_platform {

// Something is at the path, even a dangling symbolic link.
bool somethingAt(const std::filesystem::path& item);

// A folder itself, not a link to one.
bool isFolder(const std::filesystem::path& item);

// Copies `source` to the free path `target`: folders recursively, symbolic links as links,
// pipes, sockets and devices as new nodes of their kind, with permissions, times and extended
// attributes as far as the destination can store them; every copied file and folder is synced
// to disk. Files with several names (inside the tree, or copied before into the table) keep
// them as names of one copy, and the holes of sparse files stay holes. When the copy
// fails, nothing of it remains. Errors name the source item whose copy failed. Answers what
// was copied.
CopiedItem copyItemTree(const std::filesystem::path& source, const std::filesystem::path& target,
                        LinkTable& links);

// Fails when the item could not be removed: its folder, or a folder inside it, does not let
// this process delete entries.
void checkRemovable(const std::filesystem::path& item);

// Removes the item with everything inside it.
void removeItemTree(const std::filesystem::path& item);

// Removes an item this program made, whatever permissions it got, as far as possible.
void removeOwnCopy(const std::filesystem::path& item) noexcept;

// Makes the folder's entries (a rename into it, say) reach the disk.
void syncFolder(const std::filesystem::path& folder);

}  // namespace waypointer::linux_platform
