#pragma once

#include <optional>

#include "settings/IntEnumDefault.hpp"
#include "settings/OptionalBool.hpp"

namespace waypointer {

// An on/off setting without a built-in default: `undefined` until the user chooses.
class OptionalBoolDefault : public IntEnumDefault<OptionalBool> {
public:
    OptionalBoolDefault(PreferencesStore& store, std::string key)
        : IntEnumDefault(store, std::move(key), OptionalBool::undefined) {}

    bool isUserEnabled() const { return value() == OptionalBool::userEnabled; }
    bool isUserDisabled() const { return value() == OptionalBool::userDisabled; }

    std::optional<bool> boolValue() const {
        if (value() == OptionalBool::undefined) {
            return std::nullopt;
        }
        return isUserEnabled();
    }

    // Absent gives `undefined`, which is stored as 0 rather than removing the key.
    void setBool(std::optional<bool> enabled) {
        if (!enabled) {
            setValue(OptionalBool::undefined);
        } else {
            setValue(*enabled ? OptionalBool::userEnabled : OptionalBool::userDisabled);
        }
    }
};

}  // namespace waypointer
