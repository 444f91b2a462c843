/*
 * Holds an optional point in time in memory and mirrors each change to the store as text. Imports
 * go through setValue, while reloadFromStore only reads.
 */
#include "settings/DateDefault.hpp"

#include <nlohmann/json.hpp>

#include "settings/Iso8601.hpp"
#include "settings/PreferenceReads.hpp"

namespace waypointer {

DateDefault::DateDefault(PreferencesStore& store, std::string key)
    : Default(store, std::move(key)), value_(stored()) {}

std::optional<DateDefault::TimePoint> DateDefault::stored() const {
    return PreferenceReads(store()).dateForKey(key());
}

bool DateDefault::reloadFromStore() {
    return takeChanged(value_, stored());
}

// An equal value causes no write. The member is updated before storing, so code that reacts to the
// write already reads the new value.
void DateDefault::setValue(std::optional<TimePoint> value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    storeValue(value_ ? std::optional<nlohmann::json>(formatIso8601(*value_)) : std::nullopt);
}

void DateDefault::importValue(const CodableDefault& value) {
    setValue(value.dateValue);
}

}  // namespace waypointer
