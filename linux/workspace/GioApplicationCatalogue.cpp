/*
 * Lists the applications GIO knows and relays its change signal to observers. The list is built
 * anew on each request, so an observer, which is told nothing but that something changed, has to
 * ask for it again. The signal carries a raw pointer to the catalogue, which ties the connection
 * to the catalogue's lifetime.
 */
#include "workspace/GioApplicationCatalogue.hpp"

#include <gio/gdesktopappinfo.h>

#include "workspace/DesktopEntryIndex.hpp"

namespace waypointer::linux_platform {

GioApplicationCatalogue::GioApplicationCatalogue()
    : monitor_(g_app_info_monitor_get()),
      changedHandler_(g_signal_connect(monitor_, "changed",
                                       G_CALLBACK(&GioApplicationCatalogue::changed), this)) {}

GioApplicationCatalogue::~GioApplicationCatalogue() {
    // GIO shares the monitor, so it can outlive the reference dropped below; still connected, it
    // would call into a destroyed catalogue.
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_object_unref(monitor_);
}

std::vector<InstalledApp> GioApplicationCatalogue::installedApplications() const {
    std::vector<InstalledApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        if (!G_IS_DESKTOP_APP_INFO(item->data)) {
            continue;
        }
        // GIO leaves out hidden entries and those whose TryExec program is missing itself.
        auto* info = G_DESKTOP_APP_INFO(item->data);
        if (!g_app_info_should_show(G_APP_INFO(info))) {
            continue;
        }
        // The pointer is borrowed from the list, which has to stay alive until the loop ends.
        DesktopEntry entry = DesktopEntryIndex::describe(info);
        apps.push_back(
            InstalledApp{std::move(entry.name), std::move(entry.bundleId), std::move(entry.path)});
    }
    g_list_free_full(all, g_object_unref);
    return apps;
}

Subscription GioApplicationCatalogue::addChangeObserver(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

void GioApplicationCatalogue::changed(GAppInfoMonitor*, void* catalogue) {
    static_cast<GioApplicationCatalogue*>(catalogue)->observers_.forEach(
        [](const auto& observer) { observer(); });
}

}  // namespace waypointer::linux_platform
