/*
 * Finds installed desktop entries through GIO. Lookups by ID or path ask GIO each time; those by
 * window class or by ID in any case first go through lowercase tables that yield the exact bundle
 * ID. The tables are built at first need and dropped when GIO's monitor reports a change.
 */
#include "workspace/DesktopEntryIndex.hpp"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "workspace/DesktopId.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

std::string lowercase(std::string text) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Entries opened by file name outside the application folders have no desktop ID; their file
// name stands in for it.
std::string bundleIdOfEntry(GDesktopAppInfo* info) {
    if (const char* id = g_app_info_get_id(G_APP_INFO(info))) {
        return bundleIdOf(id);
    }
    const std::filesystem::path path = g_desktop_app_info_get_filename(info);
    return bundleIdOf(path.filename().string());
}

}  // namespace

DesktopEntry DesktopEntryIndex::describe(GDesktopAppInfo* info) {
    // Both strings belong to GIO, so the entry takes copies; a null one becomes empty text.
    const char* path = g_desktop_app_info_get_filename(info);
    const char* name = g_app_info_get_name(G_APP_INFO(info));
    return DesktopEntry{bundleIdOfEntry(info), path ? path : "", name ? name : ""};
}

DesktopEntryIndex::DesktopEntryIndex()
    : monitor_(g_app_info_monitor_get()),
      changedHandler_(g_signal_connect(monitor_, "changed",
                                       G_CALLBACK(&DesktopEntryIndex::forgetTables), this)) {}

DesktopEntryIndex::~DesktopEntryIndex() {
    // GIO shares the monitor, which may outlive this index. A handler left connected would then be
    // called with a dangling pointer.
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_object_unref(monitor_);
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForId(const std::string& bundleId) const {
    if (bundleId.empty()) {
        return std::nullopt;
    }
    // The suffix goes back on for GIO: "org.gnome.Nautilus" is looked up as
    // "org.gnome.Nautilus.desktop".
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new(desktopIdOf(bundleId).c_str()));
    if (!info) {
        return std::nullopt;
    }
    return describe(info.get());
}

std::optional<DesktopEntry> DesktopEntryIndex::entryAtPath(const std::string& path) const {
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.c_str()));
    // A hidden entry stands for a removed application, even when its file can still be read.
    if (!info || g_desktop_app_info_get_is_hidden(info.get())) {
        return std::nullopt;
    }
    return describe(info.get());
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForWindowClass(
    const std::string& windowClass) const {
    const auto& byClass = tables().bundleIdByWindowClass;
    const auto found = byClass.find(lowercase(windowClass));
    if (found == byClass.end()) {
        return std::nullopt;
    }
    // The table gives just the ID, so the entry itself is read anew and comes out absent if GIO no
    // longer offers it.
    return entryForId(found->second);
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForIdIgnoringCase(
    const std::string& name) const {
    const auto& byId = tables().bundleIdByLowercaseId;
    const auto found = byId.find(lowercase(name));
    if (found == byId.end()) {
        return std::nullopt;
    }
    return entryForId(found->second);
}

const DesktopEntryIndex::Tables& DesktopEntryIndex::tables() const {
    if (!tables_) {
        tables_ = buildTables();
    }
    // The reference is good until the next change signal resets the tables, so callers must not
    // keep it.
    return *tables_;
}

DesktopEntryIndex::Tables DesktopEntryIndex::buildTables() {
    Tables tables;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data)) {
            continue;
        }
        auto* info = G_DESKTOP_APP_INFO(item->data);
        const std::string bundleId = bundleIdOfEntry(info);
        // emplace keeps the first value for a key: if the IDs "Foo" and "foo" both exist, the one
        // GIO lists first answers for both. The same goes for window classes below.
        tables.bundleIdByLowercaseId.emplace(lowercase(bundleId), bundleId);
        if (const char* windowClass = g_desktop_app_info_get_startup_wm_class(info)) {
            tables.bundleIdByWindowClass.emplace(lowercase(windowClass), bundleId);
        }
    }
    // The caller owns both the list and a reference to each item, the skipped ones included.
    g_list_free_full(all, g_object_unref);
    return tables;
}

// Drops the tables without rebuilding them, so a burst of changes costs one rebuild, at the next
// lookup.
void DesktopEntryIndex::forgetTables(GAppInfoMonitor*, void* index) {
    static_cast<DesktopEntryIndex*>(index)->tables_.reset();
}

}  // namespace waypointer::linux_platform
