/*
 * Links registered application titles to elements of the dock tree and passes each registration
 * its badge text. Registering looks up the element, and the first registration starts monitoring,
 * which subscribes to three kinds of tree change: new elements are matched to titles, vanished
 * ones are dropped, and label changes are read out to the callbacks. Callbacks run synchronously
 * and may register or clear applications during a round, so each is copied before its call and a
 * round walks a list of titles rather than the map.
 */
#include "icons/BadgeMonitorService.hpp"

namespace waypointer {

BadgeMonitorService::BadgeMonitorService(DockTree* tree) : tree_(tree) {}

void BadgeMonitorService::observeApp(const std::string& title, BadgeCallback onBadgeUpdate) {
    observedAppInfos_.insert_or_assign(
        title, ObservedAppInfo{findDockItem(title), std::move(onBadgeUpdate)});
    // `clearObservedApps` empties the map but leaves `monitoring_` set, so registering again after
    // it does not subscribe a second time.
    if (observedAppInfos_.size() == 1 && !monitoring_) {
        startMonitoring();
    }
    // Starting to monitor calls back, and a callback may change the registrations.
    if (const auto found = observedAppInfos_.find(title); found != observedAppInfos_.end()) {
        // Copied, since the callback may clear the registrations and would otherwise destroy the
        // function object it is running in.
        const BadgeCallback callback = found->second.onBadgeUpdate;
        callback(currentBadge(title));
    }
}

void BadgeMonitorService::clearObservedApps() {
    observedAppInfos_.clear();
}

void BadgeMonitorService::startMonitoring() {
    if (monitoring_) {
        return;
    }
    // Set before the refresh, whose callbacks may register applications: `observeApp` must find
    // monitoring already on. While it is on, a further start does nothing, so subscribing anew
    // takes `stopMonitoring` first.
    monitoring_ = true;
    addDockObservers();
    refreshElements();
}

void BadgeMonitorService::stopMonitoring() {
    observedAppInfos_.clear();
    monitoring_ = false;
    removeDockObservers();
}

std::optional<std::string> BadgeMonitorService::currentBadge(const std::string& title) const {
    const auto found = observedAppInfos_.find(title);
    if (!tree_ || found == observedAppInfos_.end() || !found->second.appElement) {
        return std::nullopt;
    }
    // Reads the label afresh from the element found earlier; the tree is not searched again.
    return tree_->statusLabel(*found->second.appElement);
}

std::optional<DockElement> BadgeMonitorService::findDockItem(const std::string& title) const {
    const auto root = tree_ ? tree_->applicationElement() : std::nullopt;
    const auto descendants = root ? allDescendants(*root) : std::nullopt;
    if (!descendants) {
        return std::nullopt;
    }
    for (const DockElement element : *descendants) {
        if (hasTitle(element, title)) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<DockElement>> BadgeMonitorService::allDescendants(
    DockElement element) const {
    auto children = tree_->children(element);
    if (!children) {
        return std::nullopt;
    }
    // For children A and B, with A1 under A and B1 under B, the result is A, B, A1, B1, without
    // the starting element. An unreadable element further down only leaves out its own branch.
    std::vector<DockElement> found = *children;
    for (const DockElement child : *children) {
        appendDescendants(child, found);
    }
    return found;
}

void BadgeMonitorService::appendDescendants(DockElement element,
                                            std::vector<DockElement>& found) const {
    const auto children = tree_->children(element);
    if (!children) {
        return;
    }
    found.insert(found.end(), children->begin(), children->end());
    for (const DockElement child : *children) {
        appendDescendants(child, found);
    }
}

bool BadgeMonitorService::hasTitle(DockElement element, const std::string& title) const {
    return tree_->title(element) == title;
}

// Without a tree, or while nothing publishes badges, there is nothing to watch until
// monitoring starts again.
void BadgeMonitorService::addDockObservers() {
    if (!tree_ || !tree_->applicationElement()) {
        return;
    }
    appCreateObserver_ =
        tree_->addObserver(DockChange::elementsCreated, [this] { refreshElements(); });
    appDestroyObserver_ =
        tree_->addObserver(DockChange::elementsDestroyed, [this] { dropDestroyedElements(); });
    statusLabelObserver_ =
        tree_->addObserver(DockChange::statusLabelsChanged, [this] { deliverBadges(); });
}

void BadgeMonitorService::removeDockObservers() {
    appCreateObserver_.cancel();
    appDestroyObserver_.cancel();
    statusLabelObserver_.cancel();
}

// Finds the elements of registrations that have none, or whose element now carries another
// title, and tells those registrations their badge.
void BadgeMonitorService::refreshElements() {
    forEachObservedApp([this](const std::string& title, ObservedAppInfo& info) {
        if (info.appElement && hasTitle(*info.appElement, title)) {
            return;
        }
        // Stored before the callback, because `currentBadge` takes the element from the map. When
        // no item is found, the registration stays without one and is searched for again at the
        // next refresh.
        info.appElement = findDockItem(title);
        const BadgeCallback callback = info.onBadgeUpdate;
        callback(currentBadge(title));
    });
}

// An element whose title no longer reads has vanished: its registration is told it has no
// badge and looks for its item again at the next appearance.
void BadgeMonitorService::dropDestroyedElements() {
    forEachObservedApp([this](const std::string&, ObservedAppInfo& info) {
        if (!info.appElement || tree_->title(*info.appElement)) {
            return;
        }
        info.appElement.reset();
        const BadgeCallback callback = info.onBadgeUpdate;
        callback(std::nullopt);
    });
}

void BadgeMonitorService::deliverBadges() {
    forEachObservedApp([this](const std::string& title, ObservedAppInfo& info) {
        const BadgeCallback callback = info.onBadgeUpdate;
        callback(currentBadge(title));
    });
}

void BadgeMonitorService::forEachObservedApp(
    const std::function<void(const std::string&, ObservedAppInfo&)>& visit) {
    // Iterating the map itself would break if a callback erased the current entry. Titles
    // registered during the round are not visited in it.
    std::vector<std::string> titles;
    titles.reserve(observedAppInfos_.size());
    for (const auto& [title, info] : observedAppInfos_) {
        titles.push_back(title);
    }
    for (const auto& title : titles) {
        if (const auto found = observedAppInfos_.find(title); found != observedAppInfos_.end()) {
            visit(title, found->second);
        }
    }
}

}  // namespace waypointer
