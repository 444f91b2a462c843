#include "settings/StringDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

StringDefault::StringDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(stored()) {}

std::optional<std::string> StringDefault::stored() const {
    return PreferenceReads(store()).stringForKey(key());
}

bool StringDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

void StringDefault::setValue(std::optional<std::string> value) {
    if (value == value_) {
        return;
    }
    value_ = std::move(value);
    storeValue(value_ ? std::optional<nlohmann::json>(*value_) : std::nullopt);
}

void StringDefault::importValue(const CodableDefault& value) {
    setValue(value.stringValue);
}

}  // namespace waypointer
