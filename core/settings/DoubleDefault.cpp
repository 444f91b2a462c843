#include "settings/DoubleDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

DoubleDefault::DoubleDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(stored()) {}

double DoubleDefault::stored() const {
    return PreferenceReads(store()).doubleForKey(key());
}

bool DoubleDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

void DoubleDefault::importValue(const CodableDefault& value) {
    // An import without a double keeps the current value instead of clearing it.
    if (!value.doubleValue || *value.doubleValue == value_) {
        return;
    }
    value_ = *value.doubleValue;
    storeValue(value_);
}

}  // namespace waypointer
