/*
 * Keeps an on/off setting in memory beside its stored form: construction and reloads read the
 * store, while setting or importing a value writes to it only when the value differs from the one
 * held.
 */
#include "settings/BoolDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

BoolDefault::BoolDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(stored()) {}

bool BoolDefault::stored() const {
    return PreferenceReads(store()).boolForKey(key());
}

bool BoolDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

void BoolDefault::setValue(bool value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    storeValue(value);
}

void BoolDefault::importValue(const CodableDefault& value) {
    if (value.boolValue) {
        setValue(*value.boolValue);
    }
}

}  // namespace waypointer
