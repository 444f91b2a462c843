/*
 * Reads a double from the store once, at construction, and afterwards replaces it only through
 * import.
 */
#include "settings/DoubleDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

DoubleDefault::DoubleDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(PreferenceReads(store).doubleForKey(this->key())) {}

void DoubleDefault::importValue(const CodableDefault& value) {
    // An import without a double keeps the current value instead of clearing it.
    if (!value.doubleValue || *value.doubleValue == value_) {
        return;
    }
    value_ = *value.doubleValue;
    storeValue(value_);
}

}  // namespace waypointer
