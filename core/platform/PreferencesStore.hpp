#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace waypointer {

// The per-user key-value store behind the typed settings. Values are JSON scalars: booleans,
// integers, floating-point numbers and texts (dates are stored as ISO 8601 texts); data such as
// bookmarks is stored as a JSON object.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<nlohmann::json> objectForKey(const std::string& key) const = 0;
    // An absent value removes the key. Every call persists at once.
    virtual void setObject(const std::string& key, const std::optional<nlohmann::json>& value) = 0;
};

}  // namespace waypointer
