#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/Subscription.hpp"

namespace waypointer {

// The per-user key-value store behind the typed settings. Values are JSON scalars: booleans,
// integers, floating-point numbers and texts (dates are stored as ISO 8601 texts); data such as
// bookmarks is stored as a JSON object.
class PreferencesStore {
public:
    using OutsideChangeObserver = std::function<void(const std::vector<std::string>& keys)>;

    virtual ~PreferencesStore() = default;

    virtual std::optional<nlohmann::json> objectForKey(const std::string& key) const = 0;
    // An absent value removes the key. Every call persists at once.
    virtual void setObject(const std::string& key, const std::optional<nlohmann::json>& value) = 0;
    // Reports the keys whose values someone else changed (the user editing the stored file,
    // say), once the store reads the new values, while the subscription lives.
    virtual Subscription observeOutsideChanges(OutsideChangeObserver observer) = 0;
};

}  // namespace waypointer
