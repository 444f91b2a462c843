#pragma once

#include "platform/Log.hpp"
#include "platform/LoginRegistration.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer {

// Whether the program starts with the user's session. Failures are logged and otherwise
// ignored: the user's choice stays in its setting either way. Where the desktop would not
// start the program from its registration, enabling tells the user what to do instead.
class LaunchOnLogin {
public:
    LaunchOnLogin(LoginRegistration& registration, Log& log, UserAlerts& alerts);

    bool isEnabled() const;
    // Enabling registers afresh, so a registration that went stale is renewed.
    void setEnabled(bool enabled);

private:
    void logFailure(const char* change, const std::string& reason);

    LoginRegistration& registration_;
    Log& log_;
    UserAlerts& alerts_;
};

}  // namespace waypointer
