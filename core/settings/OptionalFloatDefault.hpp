#pragma once

#include <optional>

#include "settings/Default.hpp"

namespace waypointer {

// A 32-bit floating-point setting that may be unset; only configuration import writes it.
class OptionalFloatDefault : public Default {
public:
    OptionalFloatDefault(PreferencesStore& store, std::string key);

    std::optional<float> value() const { return value_; }
    // An import without a float unsets the setting and removes its key.
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    std::optional<float> stored() const;

    std::optional<float> value_;
};

}  // namespace waypointer
