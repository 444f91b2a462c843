#pragma once

#include <string>
#include <vector>

namespace waypointer {

// What the cloud key-value store reports about an external change.
struct CloudStoreChange {
    int reason = 0;
    std::vector<std::string> changedKeys;

    bool operator==(const CloudStoreChange&) const = default;
};

}  // namespace waypointer
