#include "foundation/ProgramModules.hpp"

#include <system_error>

namespace waypointer::linux_platform {

std::filesystem::path programModulePath(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path().parent_path() / WAYPOINTER_MODULE_DIR / fileName;
}

}  // namespace waypointer::linux_platform
