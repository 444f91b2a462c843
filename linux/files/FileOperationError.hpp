#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace waypointer::linux_platform {

// A step of a file operation that failed: the system's error number (0 when there is none),
// the item the step concerned and the reason in words for people.
class FileOperationError : public std::runtime_error {
public:
    // The reason is the system's description of the error number.
    FileOperationError(int code, std::filesystem::path item);
    FileOperationError(int code, std::filesystem::path item, const std::string& reason);

    int code() const { return code_; }
    const std::filesystem::path& item() const { return item_; }

private:
    int code_;
    std::filesystem::path item_;
};

}  // namespace waypointer::linux_platform
