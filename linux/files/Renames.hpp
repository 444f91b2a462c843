#pragma once

#include <filesystem>

// Renames within one file system that never take the place of an existing item by accident.
// Each returns 0 or the system's error number (EXDEV when the two paths are on different
// file systems).
namespace waypointer::linux_platform {

// Fails with EEXIST when `to` exists.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Swaps the two items in one step; EINVAL or ENOSYS when the file system cannot.
int exchangeItems(const std::filesystem::path& first, const std::filesystem::path& second);

// A hidden name in the folder of `item` that nothing has yet, for an item under construction.
std::filesystem::path unusedNameBeside(const std::filesystem::path& item);

}  // namespace waypointer::linux_platform
