/*
 * Keeps preferences as JSON values in a map and logs each setObject call in order, so a test can
 * check both the final state and the writes that led to it. Seeding fills the map and leaves the
 * log alone.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PreferencesStore.hpp"

namespace waypointer::testing {

// An in-memory preferences store that remembers every write.
class MemoryPreferencesStore : public PreferencesStore {
public:
    struct Write {
        std::string key;
        std::optional<nlohmann::json> value;
    };

    std::optional<nlohmann::json> objectForKey(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    void setObject(const std::string& key, const std::optional<nlohmann::json>& value) override {
        // Logged without comparing with the stored value, so writing the same value again or
        // removing an absent key still adds an entry.
        writes.push_back({key, value});
        // Only nullopt erases the key. A JSON null is a value like others and is stored.
        if (value) {
            values_[key] = *value;
        } else {
            values_.erase(key);
        }
    }

    // Seeds a value without counting it as a write.
    void seed(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

    std::vector<Write> writes;

private:
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace waypointer::testing
