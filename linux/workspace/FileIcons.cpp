/*
 * Turns the icon GIO reports for a path or an installed application into an IconRef made of plain
 * strings. Both public lookups end in iconRefOf, which flattens the kind of GIcon it is handed. A
 * file lookup tries the icon named in a desktop entry, then the one from the file's metadata, then
 * a guess from the path; an application lookup has no fallback and yields an empty IconRef.
 */
#include "workspace/FileIcons.hpp"

#include <gio/gdesktopappinfo.h>

#include <vector>

#include "workspace/DesktopId.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

// An emblemed icon wraps another icon, so the call recurses to the inner one and drops the
// emblems.
IconRef iconRefOf(GIcon* icon) {
    if (G_IS_EMBLEMED_ICON(icon)) {
        return iconRefOf(g_emblemed_icon_get_icon(G_EMBLEMED_ICON(icon)));
    }
    if (G_IS_FILE_ICON(icon)) {
        const GCharPtr path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
        // The path is null for a file that has no local path, which becomes an empty name.
        return IconRef{path ? path.get() : ""};
    }
    // All of GIO's names: which of them the theme in use has is known only where the icon is
    // drawn.
    if (G_IS_THEMED_ICON(icon)) {
        std::vector<std::string> names;
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); *name;
             ++name) {
            names.emplace_back(*name);
        }
        if (names.empty()) {
            return IconRef{};
        }
        // Names a, b, c become {a, {b, c}}, in GIO's order.
        return IconRef{names.front(), {names.begin() + 1, names.end()}};
    }
    return IconRef{};
}

IconRef iconOfEntryFile(const std::string& path) {
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.c_str()));
    GIcon* icon = info ? g_app_info_get_icon(G_APP_INFO(info.get())) : nullptr;
    return icon ? iconRefOf(icon) : IconRef{};
}

IconRef iconOfLikelyType(const std::string& path) {
    // No file content is passed, so the guess rests on the name and the file need not exist.
    const GCharPtr contentType(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
    GObjectPtr<GIcon> icon(g_content_type_get_icon(contentType.get()));
    return iconRefOf(icon.get());
}

}  // namespace

IconRef FileIcons::iconForFile(const std::string& path) const {
    if (path.ends_with(desktopIdSuffix)) {
        // An entry that cannot be loaded or has no icon falls through to the ordinary file lookup.
        if (IconRef icon = iconOfEntryFile(path); !icon.name.empty()) {
            return icon;
        }
    }
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_ICON,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    GIcon* icon = info ? g_file_info_get_icon(info.get()) : nullptr;
    if (!icon) {
        return iconOfLikelyType(path);
    }
    return iconRefOf(icon);
}

IconRef FileIcons::iconForApplication(const std::string& bundleId) const {
    if (bundleId.empty()) {
        return IconRef{};
    }
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(desktopIdOf(bundleId).c_str()));
    GIcon* icon = info ? g_app_info_get_icon(G_APP_INFO(info.get())) : nullptr;
    return icon ? iconRefOf(icon) : IconRef{};
}

}  // namespace waypointer::linux_platform
