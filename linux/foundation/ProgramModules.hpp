#pragma once

#include <filesystem>
#include <string>

namespace waypointer::linux_platform {

// Where the program's loadable modules lie: lib/waypointer beside the program's folder, found
// from the running program's own file, so that the build folder and an installation both work
// wherever they lie.
std::filesystem::path programModulePath(const std::string& fileName);

}  // namespace waypointer::linux_platform
