#include "settings/ReportingPreferencesStore.hpp"

#include <nlohmann/json.hpp>

namespace waypointer {

std::optional<nlohmann::json> ReportingPreferencesStore::objectForKey(
    const std::string& key) const {
    return store_.objectForKey(key);
}

void ReportingPreferencesStore::setObject(const std::string& key,
                                          const std::optional<nlohmann::json>& value) {
    store_.setObject(key, value);
    reportChange(key);
}

void ReportingPreferencesStore::reportChange(const std::string& key) {
    observers_.forEach([&key](const Observer& observer) { observer(key); });
}

}  // namespace waypointer
