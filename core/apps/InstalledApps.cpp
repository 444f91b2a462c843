#include "apps/InstalledApps.hpp"

#include <algorithm>
#include <cmath>

#include "apps/NaturalSortKey.hpp"

namespace waypointer {

InstalledApps::InstalledApps(ApplicationCatalogue& catalogue, MainQueue& mainQueue)
    : catalogue_(catalogue),
      mainQueue_(mainQueue),
      changeObserver_(catalogue_.addChangeObserver([this] { catalogueChanged(); })) {}

std::optional<InstalledApp> InstalledApps::app(const std::string& bundleId) const {
    const auto found = all_.find(bundleId);
    return found == all_.end() ? std::nullopt : std::optional(found->second);
}

Subscription InstalledApps::addScanObserver(std::function<void()> observer) {
    return scanObservers_.add(std::move(observer));
}

bool InstalledApps::scannedRecently() const {
    return std::abs(mainQueue_.now() - lastQueryDate_) < minimumScanInterval;
}

// The time is taken when a scan runs, not when it is queued: two calls before the first queued
// scan has run queue two scans.
void InstalledApps::refresh() {
    if (scannedRecently()) {
        return;
    }
    std::erase_if(queuedScans_, [](const ScheduledWork& work) { return !work.isPending(); });
    queuedScans_.push_back(mainQueue_.asyncAfter(0, [this] { scan(); }));
}

void InstalledApps::scan() {
    lastQueryDate_ = mainQueue_.now();
    catchUpScan_.cancel();
    all_.clear();
    // A later record with the same identifier replaces an earlier one.
    for (InstalledApp& app : catalogue_.installedApplications()) {
        all_.insert_or_assign(app.bundleId, std::move(app));
    }
    std::vector<std::pair<std::string, InstalledApp>> keyed;
    keyed.reserve(all_.size());
    for (const auto& [bundleId, app] : all_) {
        keyed.emplace_back(naturalSortKey(app.name), app);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted_.clear();
    for (auto& [key, app] : keyed) {
        sorted_.push_back(std::move(app));
    }
    scanObservers_.forEach([](const auto& observer) { observer(); });
}

// A catalogue nobody has read yet stays unscanned. Otherwise the change is caught up on as
// soon as the scan interval allows, by a scan of its own unless another one runs first.
void InstalledApps::catalogueChanged() {
    if (std::isinf(lastQueryDate_)) {
        return;
    }
    if (!scannedRecently()) {
        refresh();
        return;
    }
    const double wait = lastQueryDate_ + minimumScanInterval - mainQueue_.now();
    catchUpScan_ = mainQueue_.asyncAfter(wait, [this] { scan(); });
}

}  // namespace waypointer
