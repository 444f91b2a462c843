#pragma once

#include <string>
#include <unordered_map>

#include "model/Action.hpp"

namespace waypointer {

// The badge texts of application cells. It exists only while badges are switched on; the
// image manager creates and drops it. Watching the panel of running applications for badges
// is not built yet, so the texts stay empty until it is.
class BadgeManager {
public:
    // The current badge of each application Action; an Action without a badge has no entry.
    std::unordered_map<Action, std::string> badgeStrings;

    // Starts watching the cells' applications for badges.
    void requestAccessAndStart() {}
    // Watches the applications of the cells as they are now.
    void refreshObservedApps() {}
    // Stops watching before the manager is dropped.
    void stopMonitoring() {}
};

}  // namespace waypointer
