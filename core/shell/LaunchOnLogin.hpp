#pragma once

#include "platform/Log.hpp"
#include "platform/LoginRegistration.hpp"

namespace waypointer {

// Whether the program starts with the user's session. Failures are logged and otherwise
// ignored: the user's choice stays in its setting either way.
class LaunchOnLogin {
public:
    LaunchOnLogin(LoginRegistration& registration, Log& log);

    bool isEnabled() const;
    // Enabling registers afresh, so a registration that went stale is renewed.
    void setEnabled(bool enabled);

private:
    void logFailure(const char* change, const std::string& reason);

    LoginRegistration& registration_;
    Log& log_;
};

}  // namespace waypointer
