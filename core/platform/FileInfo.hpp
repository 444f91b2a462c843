#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphics/IconRef.hpp"

namespace waypointer {

// Facts about files: what cell pictures show, and what kind of item a path names.
class FileInfo {
public:
    virtual ~FileInfo() = default;

    // The file's tag names in their stored order; empty when it has none, none when they
    // cannot be read (a missing or unreadable file).
    virtual std::optional<std::vector<std::string>> tagNames(const std::string& path) const = 0;
    // The icon the user chose for the folder or file instead of its standard one, if any.
    virtual std::optional<IconRef> customIcon(const std::string& path) const = 0;
    // Whether the path is a package: a folder or file the desktop presents as one document.
    virtual bool isPackage(const std::string& path) const = 0;
    // Whether the path names an application's own file, the one the workspace launches it
    // from; told by the name alone, so the file need not be there.
    virtual bool isApplicationFile(const std::string& path) const = 0;
    virtual bool isDirectory(const std::string& path) const = 0;
    // The user's standard folders (home, desktop, documents, downloads, ..., trash, the
    // Developer folder in the home folder), as absolute paths; missing ones are left out.
    virtual std::vector<std::string> standardFolders() const = 0;
};

}  // namespace waypointer
