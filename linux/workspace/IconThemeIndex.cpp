/*
 * Collects the icon names found below the user's and the system's icon folders and picks the first
 * candidate among them. Themes, sizes and formats share one set, so a hit means that some folder
 * has the image, not that the theme in use does. The set is filled on the first lookup and kept,
 * so icons installed later go unnoticed. Filling happens inside const methods without a lock, so
 * lookups must not run concurrently.
 */
#include "workspace/IconThemeIndex.hpp"

#include <glib.h>

#include <algorithm>
#include <filesystem>

namespace waypointer::linux_platform {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> iconFolders() {
    std::vector<fs::path> folders;
    const fs::path userData = g_get_user_data_dir();
    folders.push_back(userData / "icons");
    folders.push_back(fs::path(g_get_home_dir()) / ".icons");
    for (const gchar* const* data = g_get_system_data_dirs(); *data; ++data) {
        folders.push_back(fs::path(*data) / "icons");
        folders.push_back(fs::path(*data) / "pixmaps");
    }
    return folders;
}

// "folder.png" and "folder.svg" name the icon "folder"; symbolic variants stored as
// "x-symbolic.symbolic.png" name "x-symbolic".
std::string iconNameOf(const fs::path& file) {
    fs::path name = file.filename().stem();
    // Other dots belong to the name: "org.example.App.svg" has the stem "org.example.App", whose
    // extension ".App" is kept.
    if (name.extension() == ".symbolic") {
        name = name.stem();
    }
    return name.string();
}

void addIconsBelow(const fs::path& folder, std::unordered_set<std::string>& names) {
    std::error_code error;
    // Links between folders are not followed: a theme that links back to itself would never end.
    const auto options = fs::directory_options::skip_permission_denied;
    // A missing folder sets the error at once and adds nothing; an error further on ends this
    // folder's scan but keeps the names already found.
    for (fs::recursive_directory_iterator it(folder, options, error), end; !error && it != end;
         it.increment(error)) {
        const auto extension = it->path().extension();
        if (extension == ".png" || extension == ".svg" || extension == ".xpm") {
            names.insert(iconNameOf(it->path()));
        }
    }
}

}  // namespace

std::string IconThemeIndex::firstAvailable(const std::vector<std::string>& candidates) const {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [this](const auto& name) { return names().contains(name); });
    if (found != candidates.end()) {
        return *found;
    }
    return candidates.empty() ? std::string() : candidates.front();
}

const std::unordered_set<std::string>& IconThemeIndex::names() const {
    if (!names_) {
        names_.emplace();
        for (const auto& folder : iconFolders()) {
            addIconsBelow(folder, *names_);
        }
    }
    return *names_;
}

}  // namespace waypointer::linux_platform
