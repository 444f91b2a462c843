/*
 * Holds JSON values in a map, where a missing key reads as no value. The program's writes go
 * through setObject, which logs them without calling the observers; seeding changes the map alone,
 * and an outside change updates the map and then notifies.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/ObserverList.hpp"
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
        // Logged before the map changes and whether or not it changes anything, so removing an
        // absent key still adds an entry, with an empty value.
        writes.push_back({key, value});
        if (value) {
            values_[key] = *value;
        } else {
            values_.erase(key);
        }
    }

    Subscription observeOutsideChanges(OutsideChangeObserver observer) override {
        return outsideObservers_.add(std::move(observer));
    }

    // Seeds a value without counting it as a write.
    void seed(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    // As another program changing the store: not counted as a write, and reported.
    void changeOutside(const std::string& key, const std::optional<nlohmann::json>& value) {
        if (value) {
            values_[key] = *value;
        } else {
            values_.erase(key);
        }
        // Built after the map is updated, so an observer that reads the key back gets the new
        // value, or none after a removal.
        const std::vector<std::string> keys{key};
        outsideObservers_.forEach(
            [&keys](const OutsideChangeObserver& observer) { observer(keys); });
    }

    std::vector<Write> writes;

private:
    std::map<std::string, nlohmann::json> values_;
    ObserverList<OutsideChangeObserver> outsideObservers_;
};

}  // namespace waypointer::testing
