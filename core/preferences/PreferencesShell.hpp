#pragma once

namespace waypointer {

// What the preferences window asks of the application shell.
class PreferencesShell {
public:
    virtual ~PreferencesShell() = default;

    // Registers the program to start at login, or removes the registration.
    virtual void setLaunchOnLogin(bool enabled) = 0;
    // Whether the program starts at login now, which the user may have changed elsewhere.
    virtual bool isLaunchOnLoginEnabled() const = 0;
    // Shows or hides the tray item as its setting now says.
    virtual void installStatusItem() = 0;
    virtual void openAppListWindow() = 0;
    // Relaunching after the system wakes follows the gesture and its relaunch setting again.
    virtual void updateWakeRegistration() = 0;
};

}  // namespace waypointer
