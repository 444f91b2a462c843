#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

// Gives the file new contents in one step: a synced temporary beside it (a rename is atomic
// only within one file system) takes its name, and the folder is synced, so that after a crash
// the file is either the old one or the new one, never a torn one. Nothing is left behind when
// it fails. Throws std::system_error.
void replaceFileContents(const std::filesystem::path& file, const std::string& contents);

// The whole file, or nothing when it does not exist. Any other failure throws
// std::system_error.
std::optional<std::string> readFileContents(const std::filesystem::path& file);

}  // namespace waypointer::linux_platform
