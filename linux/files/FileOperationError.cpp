#include "files/FileOperationError.hpp"

#include <cerrno>
#include <system_error>

namespace waypointer::linux_platform {

namespace {

std::string reasonFor(int code) {
    // The system's words for these ("File exists", "Directory not empty") do not say which
    // item is meant.
    if (code == EEXIST || code == ENOTEMPTY) {
        return "an item with that name already exists";
    }
    return std::generic_category().message(code);
}

}  // namespace

FileOperationError::FileOperationError(int code, std::filesystem::path item)
    : FileOperationError(code, std::move(item), reasonFor(code)) {}

FileOperationError::FileOperationError(int code, std::filesystem::path item,
                                       const std::string& reason)
    : std::runtime_error(reason), code_(code), item_(std::move(item)) {}

}  // namespace waypointer::linux_platform
