#pragma once

#include <cstdint>

#include "settings/Default.hpp"

namespace waypointer {

// A whole-number setting. A stored 0, like a missing key, reads as the fallback, so a
// setting whose 0 is meaningless always has a usable value.
class IntDefault : public Default {
public:
    IntDefault(PreferencesStore& store, std::string key, std::int64_t fallback = 0);

    std::int64_t value() const { return value_; }
    void setValue(std::int64_t value);
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    std::int64_t stored() const;

    std::int64_t fallback_;
    std::int64_t value_;
};

}  // namespace waypointer
