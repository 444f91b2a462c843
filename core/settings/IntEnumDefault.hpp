#pragma once

#include <cstdint>

#include "settings/Default.hpp"
#include "settings/EnumCases.hpp"
#include "settings/PreferenceReads.hpp"

namespace waypointer {

// A setting holding one case of an enumeration, stored as the case's integer raw value. A
// missing key, or an integer that names no case, reads as the default case.
template <typename E>
class IntEnumDefault : public Default {
public:
    IntEnumDefault(PreferencesStore& store, std::string key, E defaultValue)
        : Default(store, std::move(key)), defaultValue_(defaultValue), value_(stored()) {}

    E value() const { return value_; }
    E defaultValue() const { return defaultValue_; }

    void setValue(E value) {
        if (value == value_) {
            return;
        }
        value_ = value;
        storeInteger(rawValue(value_));
    }

    // An imported integer that names no case stores the default case instead.
    void importValue(const CodableDefault& value) override {
        if (value.intValue && *value.intValue != rawValue(value_)) {
            value_ = caseOf(*value.intValue);
            storeInteger(rawValue(value_));
        }
    }

    bool reloadFromStore() override { return takeChanged(value_, stored()); }

private:
    E stored() const { return caseOf(PreferenceReads(store()).integerForKey(key())); }
    static std::int64_t rawValue(E value) { return static_cast<std::int64_t>(value); }
    E caseOf(std::int64_t raw) const { return EnumCases<E>::fromRaw(raw).value_or(defaultValue_); }

    E defaultValue_;
    E value_;
};

}  // namespace waypointer
