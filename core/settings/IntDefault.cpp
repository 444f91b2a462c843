/*
 * Holds an integer read once from the store and writes it back only when it changes.
 */
#include "settings/IntDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

IntDefault::IntDefault(PreferencesStore& store, std::string key, std::int64_t fallback)
    : Default(store, std::move(key)), value_(PreferenceReads(store).integerForKey(this->key())) {
    // The fallback is not written to the store, so a later change of fallback reaches users
    // without a stored value.
    if (value_ == 0) {
        value_ = fallback;
    }
}

void IntDefault::setValue(std::int64_t value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    storeValue(value);
}

void IntDefault::importValue(const CodableDefault& value) {
    if (value.intValue) {
        setValue(*value.intValue);
    }
}

}  // namespace waypointer
