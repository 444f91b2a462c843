#include "ApplicationModule.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace waypointer {

namespace {

// Found from the program's own file, so that the build folder and an installation both work
// wherever they lie.
std::filesystem::path modulePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path() / WAYPOINTER_APPLICATION_MODULE;
}

}  // namespace

int ApplicationModule::run(int argc, char** argv) {
    const std::filesystem::path path = modulePath();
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
