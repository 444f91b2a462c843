/*
 * Holds a float read once from the store and writes it back only when it changes.
 */
#include "settings/FloatDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

FloatDefault::FloatDefault(PreferencesStore& store, std::string key, float fallback)
    : Default(store, std::move(key)), value_(PreferenceReads(store).floatForKey(this->key())) {
    // Unreadable values also arrive as 0; with a fallback of 200 they give 200, in memory only.
    if (value_ == 0) {
        value_ = fallback;
    }
}

void FloatDefault::setValue(float value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    storeValue(value);
}

void FloatDefault::importValue(const CodableDefault& value) {
    if (value.floatValue) {
        setValue(*value.floatValue);
    }
}

}  // namespace waypointer
