#pragma once

#include <string>

namespace waypointer::linux_platform {

// The entry point of one of the program's loadable modules, which lie in lib/waypointer beside
// the program's folder: found from the running program's own file, so that the build folder
// and an installation both work wherever they lie. A module once loaded stays loaded for the
// rest of the process, since what it makes lives in it. Null, with why in `error`, when the
// module cannot be loaded or lacks the entry point.
void* programModuleEntry(const std::string& fileName, const char* entryPoint, std::string& error);

}  // namespace waypointer::linux_platform
