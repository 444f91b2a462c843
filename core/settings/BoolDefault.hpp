#pragma once

#include "settings/Default.hpp"

namespace waypointer {

// An on/off setting; false when nothing is stored.
class BoolDefault : public Default {
public:
    BoolDefault(PreferencesStore& store, std::string key);

    bool value() const { return value_; }
    void setValue(bool value);
    void importValue(const CodableDefault& value) override;
    bool reloadFromStore() override;

private:
    bool stored() const;

    bool value_;
};

}  // namespace waypointer
