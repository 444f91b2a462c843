#pragma once

#include "settings/Default.hpp"

namespace waypointer {

// A 64-bit floating-point setting, written only by configuration import.
class DoubleDefault : public Default {
public:
    DoubleDefault(PreferencesStore& store, std::string key);

    double value() const { return value_; }
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    double stored() const;

    double value_;
};

}  // namespace waypointer
