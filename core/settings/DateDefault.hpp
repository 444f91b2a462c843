#pragma once

#include <chrono>
#include <optional>

#include "settings/Default.hpp"

namespace waypointer {

// A point in time that may be unset, stored as an ISO 8601 text in UTC; a stored value that
// is not such a text reads as unset.
class DateDefault : public Default {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    DateDefault(PreferencesStore& store, std::string key);

    std::optional<TimePoint> value() const { return value_; }
    void setValue(std::optional<TimePoint> value);
    // Takes the transported date, or unsets the setting when the import carries none.
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    std::optional<TimePoint> stored() const;

    std::optional<TimePoint> value_;
};

}  // namespace waypointer
