#pragma once

#include "platform/FileInfo.hpp"

namespace waypointer::linux_platform {

// File facts from the desktop's conventions: tags in the `user.xdg.tags` extended attribute
// (comma-separated), custom folder icons in GIO's metadata, the XDG user directories.
class LinuxFileInfo : public FileInfo {
public:
    static constexpr const char* tagsAttribute = "user.xdg.tags";

    std::optional<std::vector<std::string>> tagNames(const std::string& path) const override;
    // From GIO's metadata: an image file (metadata::custom-icon, a URI) or a theme icon's
    // name (metadata::custom-icon-name).
    std::optional<IconRef> customIcon(const std::string& path) const override;
    bool isPackage(const std::string& path) const override;
    bool isApplicationFile(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    std::vector<std::string> standardFolders() const override;

    // The names of a `user.xdg.tags` value, empty pieces left out.
    static std::vector<std::string> parseTags(const std::string& value);
};

}  // namespace waypointer::linux_platform
