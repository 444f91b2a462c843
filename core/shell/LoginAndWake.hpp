#pragma once

namespace waypointer {

// What launching and the preferences ask of the login registration, the launcher program and
// the handling of the system waking from sleep.
class LoginAndWake {
public:
    virtual ~LoginAndWake() = default;

    // Registers the program to start with the user's session, or removes the registration;
    // nothing when it already is as asked.
    virtual void applyLaunchOnLogin(bool enabled) = 0;
    // Whether the program is registered now: the user may have removed the registration.
    virtual bool isLaunchOnLoginEnabled() const = 0;
    // Asks a launcher that still runs from an earlier start to quit.
    virtual void quitRunningLauncher() = 0;
    // Listens for the system waking exactly while the chosen gesture needs a restart then.
    virtual void updateWakeRegistration() = 0;
};

}  // namespace waypointer
