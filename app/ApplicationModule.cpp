#include "ApplicationModule.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "foundation/ProgramModules.hpp"

namespace waypointer {

int ApplicationModule::run(int argc, char** argv) {
    const std::filesystem::path path = linux_platform::programModulePath(fileName);
    // Lazy binding, as for the libraries a program links: functions resolve on first call.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "waypointer: cannot load the application: %s\n", dlerror());
        return 1;
    }
    // The module stays loaded until the process ends: the application's objects live in it.
    const auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(module, entryPointName));
    if (!entryPoint) {
        std::fprintf(stderr, "waypointer: %s holds no application: %s\n", path.c_str(), dlerror());
        return 1;
    }
    return entryPoint(argc, argv);
}

}  // namespace waypointer
