#pragma once

#include <string>
#include <vector>

namespace waypointer {

// What the cloud key-value store reports about an external change.
struct CloudStoreChange {
    // Why the store changed: a change from another machine, or the first look at what the
    // store already held (at start, or when syncing is switched on).
    static constexpr int serverChange = 0;
    static constexpr int initialSyncChange = 1;

    int reason = serverChange;
    std::vector<std::string> changedKeys;

    bool operator==(const CloudStoreChange&) const = default;
};

}  // namespace waypointer
