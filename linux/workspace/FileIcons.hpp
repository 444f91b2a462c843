#pragma once

#include <string>

#include "graphics/IconRef.hpp"

namespace waypointer::linux_platform {

// The icons GIO gives files, folders and applications, as icon-theme names or image paths.
class FileIcons {
public:
    // The icon of the file or folder; an application's desktop entry gives the application's
    // icon. A path that does not exist gets the icon of its likely content type.
    IconRef iconForFile(const std::string& path) const;
    // Empty when no such application is installed or its entry names no icon.
    IconRef iconForApplication(const std::string& bundleId) const;
};

}  // namespace waypointer::linux_platform
