#include "foundation/ProgramModules.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace waypointer::linux_platform {

void* programModuleEntry(const std::string& fileName, const char* entryPoint, std::string& error) {
    std::error_code unreadable;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", unreadable);
    const auto path = program.parent_path().parent_path() / WAYPOINTER_MODULE_DIR / fileName;
    // Lazy binding, as for the libraries a program links: functions resolve on first call.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    void* entry = module ? dlsym(module, entryPoint) : nullptr;
    if (!entry) {
        error = dlerror();
    }
    return entry;
}

}  // namespace waypointer::linux_platform
