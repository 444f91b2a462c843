#pragma once

#include <map>
#include <set>

#include "platform/FileInfo.hpp"
#include "testing/FakeConventions.hpp"

namespace waypointer::testing {

// File facts the test sets up; a path it never mentions is a plain file without tags. An
// application file is one named with the fakes' application extension.
class FakeFileInfo : public FileInfo {
public:
    std::set<std::string> directories;
    std::set<std::string> packages;
    // Path to the icon the user chose for it.
    std::map<std::string, IconRef> customIcons;
    std::set<std::string> unreadableTags;
    std::map<std::string, std::vector<std::string>> tags;
    std::vector<std::string> standard = {
        "/home/u",           "/home/u/Desktop", "/home/u/Documents",
        "/home/u/Downloads", "/home/u/Music",   "/home/u/Pictures",
        "/home/u/Public",    "/home/u/Videos",  "/home/u/.local/share/Trash/files",
        "/home/u/Developer"};

    std::optional<std::vector<std::string>> tagNames(const std::string& path) const override {
        if (unreadableTags.contains(path)) {
            return std::nullopt;
        }
        const auto found = tags.find(path);
        return found == tags.end() ? std::vector<std::string>{} : found->second;
    }
    std::optional<IconRef> customIcon(const std::string& path) const override {
        const auto found = customIcons.find(path);
        return found == customIcons.end() ? std::nullopt : std::optional(found->second);
    }
    bool isPackage(const std::string& path) const override { return packages.contains(path); }
    bool isApplicationFile(const std::string& path) const override {
        return path.ends_with("." + fakeConventions().applicationExtension);
    }
    bool isDirectory(const std::string& path) const override { return directories.contains(path); }
    std::vector<std::string> standardFolders() const override { return standard; }
};

}  // namespace waypointer::testing
