#include "files/LinuxMountTable.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

// Both tables write a space, tab, newline or backslash in a path as an octal escape ("\040").
std::string unescaped(const std::string& field) {
    const auto isOctalEscape = [&](std::size_t at) {
        return field[at] == '\\' && at + 4 <= field.size() &&
               std::all_of(field.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                           field.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                           [](char c) { return c >= '0' && c <= '7'; });
    };
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (isOctalEscape(at)) {
            text += static_cast<char>(std::stoi(field.substr(at + 1, 3), nullptr, 8));
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

// The form paths are compared in: normal, with no trailing separator.
fs::path normalPath(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

fs::path tablePath(const std::string& field) {
    return normalPath(unescaped(field));
}

// The whitespace-separated fields of each line that is neither empty nor a comment.
std::vector<std::vector<std::string>> tableLines(const fs::path& file) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (!words.empty() && words.front().front() != '#') {
            lines.push_back(std::move(words));
        }
    }
    return lines;
}

// Mount points in fstab: the second field, for every entry that mounts something on a
// folder (not swap space).
std::vector<fs::path> listedMountPoints(const fs::path& fstab) {
    std::vector<fs::path> points;
    for (const auto& fields : tableLines(fstab)) {
        if (fields.size() >= 3 && fields[1].starts_with('/') && fields[2] != "swap") {
            points.push_back(tablePath(fields[1]));
        }
    }
    return points;
}

// Mount points in mountinfo: the fifth field.
std::set<fs::path> mountedPoints(const fs::path& mountInfo) {
    std::set<fs::path> points;
    for (const auto& fields : tableLines(mountInfo)) {
        if (fields.size() >= 5) {
            points.insert(tablePath(fields[4]));
        }
    }
    return points;
}

bool isWithin(const fs::path& item, const fs::path& folder) {
    const fs::path relative = item.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

LinuxMountTable::LinuxMountTable(fs::path fileSystems, fs::path mounted)
    : fileSystems_(std::move(fileSystems)), mounted_(std::move(mounted)) {}

std::optional<std::string> LinuxMountTable::unmountedMountPointOf(const std::string& folder) const {
    // Where the folder really is, past any symbolic link on the way.
    std::error_code error;
    fs::path place = fs::weakly_canonical(folder, error);
    if (error) {
        place = normalPath(folder);
    }
    const auto mounted = mountedPoints(mounted_);
    for (const fs::path& point : listedMountPoints(fileSystems_)) {
        if (isWithin(place, point) && !mounted.contains(point)) {
            return point.string();
        }
    }
    return std::nullopt;
}

}  // namespace waypointer::linux_platform
