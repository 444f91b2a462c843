/*
 * Finds the applications that fill the desktop's usual roles and returns them as bundle IDs. File
 * manager, mail client and browser are GIO's defaults for a content type or URI scheme, while the
 * messenger comes from a scan of the installed entries' categories. The answers are those at the
 * time of the call, and a role no application fills is an empty string.
 */
#include "workspace/LinuxConventions.hpp"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "workspace/DesktopId.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace {

std::string bundleIdOfApplication(GAppInfo* info) {
    // GIO may have no ID for an application, which is treated like having no application.
    const char* desktopId = info ? g_app_info_get_id(info) : nullptr;
    return desktopId ? bundleIdOf(desktopId) : std::string();
}

std::string defaultApplicationFor(const char* contentType) {
    // FALSE also accepts applications that take file paths but no URIs.
    GObjectPtr<GAppInfo> info(g_app_info_get_default_for_type(contentType, FALSE));
    return bundleIdOfApplication(info.get());
}

bool isInstantMessenger(GAppInfo* info) {
    if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info)) {
        return false;
    }
    const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info));
    if (!categories) {
        return false;
    }
    // Whole elements are compared: "Network;InstantMessaging;" splits into "Network",
    // "InstantMessaging" and "", while a longer category that merely contains the word does not
    // match.
    const GStrvPtr list(g_strsplit(categories, ";", -1));
    return g_strv_contains(list.get(), "InstantMessaging");
}

// Of several messengers the one first by ID, so the choice does not depend on folder order.
std::string installedMessenger() {
    std::vector<std::string> messengers;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        if (isInstantMessenger(G_APP_INFO(item->data))) {
            messengers.push_back(bundleIdOfApplication(G_APP_INFO(item->data)));
        }
    }
    g_list_free_full(all, g_object_unref);
    const auto first = std::min_element(messengers.begin(), messengers.end());
    return first == messengers.end() ? std::string() : *first;
}

}  // namespace

Conventions linuxConventions() {
    Conventions conventions;
    conventions.ownBundleId = "waypointer";
    conventions.fileManagerId = defaultApplicationFor("inode/directory");
    conventions.messagingAppId = installedMessenger();
    conventions.mailAppId = defaultApplicationFor("x-scheme-handler/mailto");
    conventions.browserId = defaultApplicationFor("x-scheme-handler/https");
    conventions.applicationExtension = "desktop";
    return conventions;
}

}  // namespace waypointer::linux_platform
