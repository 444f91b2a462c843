#include "settings/IntDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

IntDefault::IntDefault(PreferencesStore& store, std::string key, std::int64_t fallback)
    : Default(store, std::move(key)), fallback_(fallback), value_(stored()) {}

std::int64_t IntDefault::stored() const {
    const std::int64_t value = PreferenceReads(store()).integerForKey(key());
    return value == 0 ? fallback_ : value;
}

bool IntDefault::reloadFromStore() {
    return takeChanged(value_, stored());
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
