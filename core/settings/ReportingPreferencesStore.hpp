#pragma once

#include <functional>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/PreferencesStore.hpp"

namespace waypointer {

// Passes everything on to the store and tells its observers the key of each write, after the
// write: the settings write only when a value changed, so each report is a change.
class ReportingPreferencesStore : public PreferencesStore {
public:
    using Observer = std::function<void(const std::string& key)>;

    explicit ReportingPreferencesStore(PreferencesStore& store) : store_(store) {}

    std::optional<nlohmann::json> objectForKey(const std::string& key) const override;
    void setObject(const std::string& key, const std::optional<nlohmann::json>& value) override;

    Subscription addObserver(Observer observer) { return observers_.add(std::move(observer)); }

private:
    PreferencesStore& store_;
    ObserverList<Observer> observers_;
};

}  // namespace waypointer
