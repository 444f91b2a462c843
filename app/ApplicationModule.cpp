/*
 * Finds the application's entry function in its module and returns that function's exit status.
 */
#include "ApplicationModule.hpp"

#include <cstdio>
#include <string>

#include "foundation/ProgramModules.hpp"

namespace waypointer {

int ApplicationModule::run(int argc, char** argv) {
    std::string error;
    // ApplicationMain.cpp asserts at compile time that the function has this type.
    const auto entryPoint = reinterpret_cast<EntryPoint>(
        linux_platform::programModuleEntry(fileName, entryPointName, error));
    if (!entryPoint) {
        std::fprintf(stderr, "waypointer: cannot load the application: %s\n", error.c_str());
        return 1;
    }
    return entryPoint(argc, argv);
}

}  // namespace waypointer
