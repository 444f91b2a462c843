#pragma once

#include <functional>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/PreferencesStore.hpp"

namespace waypointer {

// Passes everything on to the store and tells its observers the key of each write, after the
// write: the settings write only when a value changed, so each report is a change. The
// settings report the changes made outside that they take in the same way.
class ReportingPreferencesStore : public PreferencesStore {
public:
    using Observer = std::function<void(const std::string& key)>;

    explicit ReportingPreferencesStore(PreferencesStore& store) : store_(store) {}

    std::optional<nlohmann::json> objectForKey(const std::string& key) const override;
    void setObject(const std::string& key, const std::optional<nlohmann::json>& value) override;
    Subscription observeOutsideChanges(OutsideChangeObserver observer) override {
        return store_.observeOutsideChanges(std::move(observer));
    }

    Subscription addObserver(Observer observer) { return observers_.add(std::move(observer)); }
    // Tells the observers of a change that reached the store from outside.
    void reportChange(const std::string& key);

private:
    PreferencesStore& store_;
    ObserverList<Observer> observers_;
};

}  // namespace waypointer
