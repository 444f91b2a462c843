#pragma once

#include <filesystem>

namespace waypointer::linux_platform {

// The user's home folder: $HOME, else the one the password database names.
std::filesystem::path homeFolder();

// One of the user's base folders: the XDG variable's value when it is an absolute path,
// otherwise the folder of that name in the home folder (".config", ".local/state").
std::filesystem::path userFolder(const char* variable, const std::filesystem::path& withinHome);

}  // namespace waypointer::linux_platform
