#include "files/PathBookmarks.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "files/ItemTree.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* pathKey = "path";
constexpr const char* homeRelativePathKey = "homeRelativePath";

std::optional<fs::path> homeFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !fs::path(home).is_absolute()) {
        return std::nullopt;
    }
    return fs::path(home);
}

// The item's path inside the home folder; none when it lies elsewhere.
std::optional<fs::path> insideHome(const fs::path& item) {
    const auto home = homeFolder();
    if (!home) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path canonicalHome = fs::canonical(*home, error);
    if (error) {
        return std::nullopt;
    }
    const fs::path relative = item.lexically_relative(canonicalHome);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return relative;
}

// The stored home-relative path, which must stay inside the home folder.
bool isHomeRelative(const std::string& text) {
    const fs::path relative(text);
    return !text.empty() && relative.is_relative() &&
           std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == ".."; });
}

// What create() writes.
struct StoredBookmark {
    fs::path path;
    std::optional<fs::path> homeRelativePath;
};

std::optional<StoredBookmark> parse(const nlohmann::json& data) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    const auto path = data.find(pathKey);
    if (path == data.end() || !path->is_string() ||
        !fs::path(path->get<std::string>()).is_absolute()) {
        return std::nullopt;
    }
    StoredBookmark bookmark{path->get<std::string>(), std::nullopt};
    const auto relative = data.find(homeRelativePathKey);
    if (relative == data.end()) {
        return bookmark;
    }
    if (!relative->is_string() || !isHomeRelative(relative->get<std::string>())) {
        return std::nullopt;
    }
    bookmark.homeRelativePath = relative->get<std::string>();
    return bookmark;
}

}  // namespace

std::optional<nlohmann::json> PathBookmarks::create(const std::string& path) const {
    std::error_code error;
    const fs::path item = fs::canonical(path, error);
    if (error) {
        return std::nullopt;
    }
    nlohmann::json data = {{pathKey, item.string()}};
    if (const auto relative = insideHome(item)) {
        data[homeRelativePathKey] = relative->string();
    }
    return data;
}

std::optional<std::string> PathBookmarks::resolve(const nlohmann::json& data) const {
    const auto bookmark = parse(data);
    if (!bookmark) {
        return std::nullopt;
    }
    if (somethingAt(bookmark->path)) {
        return bookmark->path.string();
    }
    const auto home = homeFolder();
    if (!bookmark->homeRelativePath || !home) {
        return std::nullopt;
    }
    const fs::path& relative = *bookmark->homeRelativePath;
    // The bookmark of the home folder itself is stored as ".".
    const fs::path moved = relative == "." ? *home : *home / relative;
    if (!somethingAt(moved)) {
        return std::nullopt;
    }
    return moved.string();
}

bool PathBookmarks::startAccessing(const std::string& path) {
    return somethingAt(path);
}

void PathBookmarks::stopAccessing(const std::string&) {
    // Nothing was granted to this program that it could give back: whether it may read or
    // change the item is decided by the user's permissions at each use.
}

}  // namespace waypointer::linux_platform
