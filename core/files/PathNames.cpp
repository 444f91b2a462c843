#include "files/PathNames.hpp"

#include <filesystem>

namespace waypointer {

namespace fs = std::filesystem;

std::string lastPathComponent(const std::string& path) {
    return fs::path(normalisedPath(path)).filename().string();
}

std::string normalisedPath(const std::string& path) {
    fs::path normal = fs::path(path).lexically_normal();
    // "/a/b/" normalises to a path with an empty file name; the folder itself is meant.
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal.string();
}

std::string quotedName(const std::string& path) {
    const std::string name = lastPathComponent(path);
    return "“" + (name.empty() ? path : name) + "”";
}

}  // namespace waypointer
