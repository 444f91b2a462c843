#pragma once

#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/ApplicationCatalogue.hpp"

namespace waypointer::testing {

// The installed applications a test lists; counts the lookups, and reports a change when told.
class FakeApplicationCatalogue : public ApplicationCatalogue {
public:
    std::vector<InstalledApp> apps;
    mutable int lookups = 0;

    std::vector<InstalledApp> installedApplications() const override {
        ++lookups;
        return apps;
    }

    Subscription addChangeObserver(std::function<void()> observer) override {
        return observers_.add(std::move(observer));
    }

    void reportChange() {
        observers_.forEach([](const auto& observer) { observer(); });
    }

private:
    ObserverList<std::function<void()>> observers_;
};

}  // namespace waypointer::testing
