#pragma once

#include "platform/AccessCheck.hpp"

namespace waypointer::testing {

// An access the test grants or withdraws by setting `granted`.
class FakeAccessCheck : public AccessCheck {
public:
    bool granted = false;
    GrantSteps steps{"Join the group that may read the device.", "grant-access"};

    bool isGranted() override { return granted; }
    GrantSteps howToGrant() const override { return steps; }
};

}  // namespace waypointer::testing
