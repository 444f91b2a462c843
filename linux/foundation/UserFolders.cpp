#include "foundation/UserFolders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry ? fs::path(entry->pw_dir) : fs::path();
}

fs::path userFolder(const char* variable, const fs::path& withinHome) {
    if (const char* value = std::getenv(variable); value && fs::path(value).is_absolute()) {
        return value;
    }
    return homeFolder() / withinHome;
}

}  // namespace waypointer::linux_platform
