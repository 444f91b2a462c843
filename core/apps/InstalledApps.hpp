#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/InstalledApp.hpp"
#include "apps/InstalledAppsCatalogue.hpp"
#include "foundation/ObserverList.hpp"
#include "foundation/ScheduledWork.hpp"
#include "platform/ApplicationCatalogue.hpp"
#include "platform/MainQueue.hpp"

namespace waypointer {

// The catalogue of installed applications the preferences offer: one record per bundle
// identifier, and the same records sorted by name. It is empty until the first scan, and each
// scan replaces it as a whole in one turn of the main queue, so readers never see half of one.
class InstalledApps : public InstalledAppsCatalogue {
public:
    // Scans run at most this often, in seconds: the preferences ask for one every time their
    // window comes forward.
    static constexpr double minimumScanInterval = 30.0;

    InstalledApps(ApplicationCatalogue& catalogue, MainQueue& mainQueue);
    InstalledApps(const InstalledApps&) = delete;
    InstalledApps& operator=(const InstalledApps&) = delete;

    // Queues a scan on the main queue, unless the last one ran less than
    // `minimumScanInterval` ago (in either direction, should the clock be set back).
    void refresh() override;

    const std::map<std::string, InstalledApp>& all() const { return all_; }
    const std::vector<InstalledApp>& sorted() const { return sorted_; }
    std::optional<InstalledApp> app(const std::string& bundleId) const;

    // Told after every scan, while the subscription lives.
    Subscription addScanObserver(std::function<void()> observer);

private:
    bool scannedRecently() const;
    void scan();
    void catalogueChanged();

    ApplicationCatalogue& catalogue_;
    MainQueue& mainQueue_;
    std::map<std::string, InstalledApp> all_;
    std::vector<InstalledApp> sorted_;
    double lastQueryDate_ = -std::numeric_limits<double>::infinity();
    std::vector<ScheduledWork> queuedScans_;
    // A change reported while scans wait out their interval: the scan that catches up on it.
    ScheduledWork catchUpScan_;
    ObserverList<std::function<void()>> scanObservers_;
    Subscription changeObserver_;
};

}  // namespace waypointer
