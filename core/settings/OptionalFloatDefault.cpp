#include "settings/OptionalFloatDefault.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "settings/PreferenceReads.hpp"

namespace waypointer {

namespace {

// Only a stored number counts, and only one a float can hold.
std::optional<float> storedFloat(const std::optional<nlohmann::json>& object) {
    // Stricter than PreferenceReads::floatForKey: a text such as "1.5" or a boolean counts as
    // unset here.
    if (!object || !object->is_number()) {
        return std::nullopt;
    }
    const double number = object->get<double>();
    // Checked before the cast because converting a double outside float's range is undefined. NaN
    // needs the isfinite test, as it passes the comparison.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

}  // namespace

OptionalFloatDefault::OptionalFloatDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(stored()) {}

std::optional<float> OptionalFloatDefault::stored() const {
    return storedFloat(PreferenceReads(store()).objectForKey(key()));
}

bool OptionalFloatDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

void OptionalFloatDefault::importValue(const CodableDefault& value) {
    if (!value.floatValue) {
        value_.reset();
        storeValue(std::nullopt);
        return;
    }
    if (value_ == value.floatValue) {
        return;
    }
    value_ = value.floatValue;
    storeValue(*value_);
}

}  // namespace waypointer
