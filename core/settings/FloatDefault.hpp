#pragma once

#include "settings/Default.hpp"

namespace waypointer {

// A 32-bit floating-point setting. A stored 0, like a missing key, reads as the fallback.
class FloatDefault : public Default {
public:
    FloatDefault(PreferencesStore& store, std::string key, float fallback = 0);

    float value() const { return value_; }
    void setValue(float value);
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    float stored() const;

    float fallback_;
    float value_;
};

}  // namespace waypointer
