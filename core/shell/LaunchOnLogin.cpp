#include "shell/LaunchOnLogin.hpp"

namespace waypointer {

LaunchOnLogin::LaunchOnLogin(LoginRegistration& registration, Log& log, UserAlerts& alerts)
    : registration_(registration), log_(log), alerts_(alerts) {}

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
    if (registration_.isRegistered()) {
        (void)registration_.unregisterProgram();
    }
    if (const auto failure = registration_.registerProgram()) {
        logFailure("enable", *failure);
    } else if (const auto advice = registration_.manualStartAdvice()) {
        alerts_.show("Waypointer will not start at login by itself", *advice);
    }
}

void LaunchOnLogin::logFailure(const char* change, const std::string& reason) {
    log_.write(LogLevel::info, std::string("Failed to ") + change + " launch at login: " + reason);
}

}  // namespace waypointer
