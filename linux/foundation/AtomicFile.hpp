#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace waypointer::linux_platform {

// Gives the file new contents in one step: a synced temporary beside it (a rename is atomic
// only within one file system) takes its name, and the folder is synced, so that after a crash
// the file is either the old one or the new one, never a torn one. Nothing is left behind when
// it fails. Throws std::system_error.
//
// A program killed meanwhile leaves its temporary behind. Temporaries are made only while
// holding a lock on the folder (flock, which the system releases however the program ends),
// so one found while holding that lock belongs to no write in progress.
void replaceFileContents(const std::filesystem::path& file, const std::string& contents);

// The whole file, or nothing when it does not exist. Any other failure throws
// std::system_error.
std::optional<std::string> readFileContents(const std::filesystem::path& file);
// Removes the temporaries that writes of the file left when their program was killed.
void removeAbandonedTemporaries(const std::filesystem::path& file);

}  // namespace waypointer::linux_platform
