#include "settings/FloatDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

FloatDefault::FloatDefault(PreferencesStore& store, std::string key, float fallback)
    : Default(store, std::move(key)), fallback_(fallback), value_(stored()) {}

float FloatDefault::stored() const {
    const float value = PreferenceReads(store()).floatForKey(key());
    return value == 0 ? fallback_ : value;
}

bool FloatDefault::reloadFromStore() {
    return takeChanged(value_, stored());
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
