/*
 * Passes the login choice on to the platform's registration and keeps no state of its own, so the
 * answer to `isEnabled` is whatever the registration reports at that moment.
 */
#include "shell/LaunchOnLogin.hpp"

namespace waypointer {

LaunchOnLogin::LaunchOnLogin(LoginRegistration& registration, Log& log)
    : registration_(registration), log_(log) {}

bool LaunchOnLogin::isEnabled() const {
    return registration_.isRegistered();
}

void LaunchOnLogin::setEnabled(bool enabled) {
    if (!enabled) {
        if (const auto failure = registration_.unregisterProgram()) {
            logFailure("disable", *failure);
        }
        return;
    }
    // A failed removal is neither logged nor a reason to stop; registering is tried regardless.
    if (registration_.isRegistered()) {
        (void)registration_.unregisterProgram();
    }
    if (const auto failure = registration_.registerProgram()) {
        logFailure("enable", *failure);
    }
}

void LaunchOnLogin::logFailure(const char* change, const std::string& reason) {
    log_.write(LogLevel::info, std::string("Failed to ") + change + " launch at login: " + reason);
}

}  // namespace waypointer
