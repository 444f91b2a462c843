#include "icons/LinuxFileInfo.hpp"

#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>

#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

// Errors that mean the file is there but carries no tags.
bool meansNoTags(int error) {
    return error == ENODATA || error == ENOTSUP;
}

std::optional<std::string> readAttribute(const std::string& path, const char* name) {
    for (;;) {
        const ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) {
            return meansNoTags(errno) ? std::optional<std::string>("") : std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = getxattr(path.c_str(), name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        // The value grew between the two calls: ask for its size again.
        if (errno != ERANGE) {
            return meansNoTags(errno) ? std::optional<std::string>("") : std::nullopt;
        }
    }
}

}  // namespace

std::vector<std::string> LinuxFileInfo::parseTags(const std::string& value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        if (comma > start) {
            names.push_back(value.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> LinuxFileInfo::tagNames(const std::string& path) const {
    const auto value = readAttribute(path, tagsAttribute);
    if (!value) {
        return std::nullopt;
    }
    return parseTags(*value);
}

std::optional<IconRef> LinuxFileInfo::customIcon(const std::string& path) const {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPtr<GFileInfo> info(g_file_query_info(file.get(),
                                                 "metadata::custom-icon,metadata::custom-icon-name",
                                                 G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) {
        return std::nullopt;
    }
    if (const char* uri = g_file_info_get_attribute_string(info.get(), "metadata::custom-icon")) {
        GObjectPtr<GFile> image(g_file_new_for_uri(uri));
        // Only an image on this machine can be drawn.
        if (const GCharPtr imagePath(g_file_get_path(image.get())); imagePath) {
            return IconRef{imagePath.get()};
        }
    }
    if (const char* name =
            g_file_info_get_attribute_string(info.get(), "metadata::custom-icon-name")) {
        return IconRef{name};
    }
    return std::nullopt;
}

// Folders are never packages here; application files (desktop entries) are.
bool LinuxFileInfo::isPackage(const std::string& path) const {
    return isApplicationFile(path);
}

bool LinuxFileInfo::isApplicationFile(const std::string& path) const {
    return std::filesystem::path(path).extension() == ".desktop";
}

bool LinuxFileInfo::isDirectory(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::vector<std::string> LinuxFileInfo::standardFolders() const {
    const std::filesystem::path home = g_get_home_dir();
    std::vector<std::string> folders{home.string()};
    for (int directory = G_USER_DIRECTORY_DESKTOP; directory < G_USER_N_DIRECTORIES; ++directory) {
        if (const char* path = g_get_user_special_dir(static_cast<GUserDirectory>(directory))) {
            folders.emplace_back(path);
        }
    }
    folders.push_back((std::filesystem::path(g_get_user_data_dir()) / "Trash" / "files").string());
    folders.push_back((home / "Developer").string());
    return folders;
}

}  // namespace waypointer::linux_platform
