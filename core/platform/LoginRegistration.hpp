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
    // Where the desktop starts nothing from this registration at login, what the user can do
    // instead, readable by them; none where the registration is enough.
    virtual std::optional<std::string> manualStartAdvice() const = 0;
};

}  // namespace waypointer
