#pragma once

#include <functional>
#include <vector>

#include "apps/InstalledApp.hpp"
#include "foundation/Subscription.hpp"

namespace waypointer {

// The applications installed for the user, as the desktop's application menus list them.
class ApplicationCatalogue {
public:
    virtual ~ApplicationCatalogue() = default;

    // Every application the desktop shows the user, looked up anew, in no particular order.
    virtual std::vector<InstalledApp> installedApplications() const = 0;
    // Told when applications are installed, removed or changed, while the subscription lives.
    virtual Subscription addChangeObserver(std::function<void()> observer) = 0;
};

}  // namespace waypointer
