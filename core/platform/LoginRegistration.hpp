#pragma once

#include <optional>
#include <string>

namespace waypointer {

// The program's registration to start with the user's session.
class LoginRegistration {
public:
    virtual ~LoginRegistration() = default;

    virtual bool isRegistered() const = 0;
    // Each gives the reason, readable by the user, when it fails.
    virtual std::optional<std::string> registerProgram() = 0;
    virtual std::optional<std::string> unregisterProgram() = 0;
};

}  // namespace waypointer
