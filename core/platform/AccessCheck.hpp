#pragma once

#include <string>

namespace waypointer {

// What the user does to grant an access: an explanation, and a command that does it when
// there is one (shown so that it can be copied, never run by the program).
struct GrantSteps {
    std::string explanation;
    std::string command;
};

// Whether the program has an access that only the user can grant.
class AccessCheck {
public:
    virtual ~AccessCheck() = default;

    virtual bool isGranted() = 0;
    virtual GrantSteps howToGrant() const = 0;
};

}  // namespace waypointer
