#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Subscription.hpp"
#include "platform/DockTree.hpp"

namespace waypointer {

// Reads the badge the desktop shows for each registered application from the tree of badged
// items, where the application's element carries its title and the badge is the element's
// status label. Each registration is told its badge when it registers and again whenever the
// tree reports a change that can alter it; the tree reports every change, so nothing is read
// on a timer and a desktop without badge changes costs nothing.
class BadgeMonitorService {
public:
    // Receives the badge text, or none when the item shows no badge or cannot be read.
    using BadgeCallback = std::function<void(const std::optional<std::string>& badge)>;

    // Without a tree no item is ever found and every badge reads as none.
    explicit BadgeMonitorService(DockTree* tree);
    BadgeMonitorService(const BadgeMonitorService&) = delete;
    BadgeMonitorService& operator=(const BadgeMonitorService&) = delete;

    // Registers the title, replacing an earlier registration of the same title, starts
    // monitoring with the first registration, and calls the callback with the current badge.
    void observeApp(const std::string& title, BadgeCallback onBadgeUpdate);
    // Forgets every registration but keeps monitoring: the client registers again at once.
    void clearObservedApps();
    void startMonitoring();
    // Forgets every registration and stops watching the tree.
    void stopMonitoring();
    bool isMonitoring() const { return monitoring_; }

    std::optional<std::string> currentBadge(const std::string& title) const;
    // The first element, in the order of `allDescendants`, with this title.
    std::optional<DockElement> findDockItem(const std::string& title) const;

private:
    struct ObservedAppInfo {
        std::optional<DockElement> appElement;
        BadgeCallback onBadgeUpdate;
    };

    // The children of the element, then for each child its own descendants in the same
    // order: each level of a branch comes before the deeper ones. None when the element's
    // children cannot be read.
    std::optional<std::vector<DockElement>> allDescendants(DockElement element) const;
    void appendDescendants(DockElement element, std::vector<DockElement>& found) const;
    bool hasTitle(DockElement element, const std::string& title) const;

    void addDockObservers();
    void removeDockObservers();
    void refreshElements();
    void dropDestroyedElements();
    void deliverBadges();
    // Visits the registrations of the moment; one removed meanwhile by a callback is skipped.
    void forEachObservedApp(const std::function<void(const std::string&, ObservedAppInfo&)>& visit);

    DockTree* tree_;
    std::map<std::string, ObservedAppInfo> observedAppInfos_;
    bool monitoring_ = false;
    Subscription appCreateObserver_;
    Subscription appDestroyObserver_;
    Subscription statusLabelObserver_;
};

}  // namespace waypointer
