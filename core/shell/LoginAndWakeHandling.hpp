#pragma once

#include <string>

#include "foundation/Subscription.hpp"
#include "platform/Application.hpp"
#include "platform/DistributedNotifications.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ProgramStarter.hpp"
#include "platform/WakeNotifications.hpp"
#include "shell/AppRelauncher.hpp"
#include "shell/LaunchOnLogin.hpp"
#include "shell/LoginAndWake.hpp"

namespace waypointer {

class Defaults;

// The main program's side of starting at login and of relaunching after the system wakes,
// itself or through the launcher program. Touch input can stop reaching the program after a
// sleep, which breaks the resting-fingers gesture: a new instance gets it again.
class LoginAndWakeHandling : public LoginAndWake {
public:
    struct Services {
        MainQueue& mainQueue;
        Defaults& defaults;
        Application& application;
        Log& log;
        UserAlerts& alerts;
        LoginRegistration& loginRegistration;
        WakeNotifications& wakeNotifications;
        DistributedNotifications& notifications;
        ProgramStarter& programs;
        // The name the launcher's messages are formed from.
        std::string mainAppIdentifier;
    };

    explicit LoginAndWakeHandling(Services services);

    void applyLaunchOnLogin(bool enabled) override;
    bool isLaunchOnLoginEnabled() const override;
    void quitRunningLauncher() override;
    // Registered while a gesture is chosen and `autoRestartOnWake` is switched on; both are
    // read at each call.
    void updateWakeRegistration() override;

    // Relaunches after the `restartOnWakeDelay`, through the launcher with `helperRelaunch`.
    void receiveWakeNote();
    // Starts the launcher, which restarts the program after the delay in whole seconds once
    // this one has quit on its pong.
    void relaunchViaLauncher(double delay);
    void receivePong();
    bool awaitingPong() const { return awaitingPong_; }

    // The delay as the launcher's argument: whole seconds, truncated toward zero. A delay that
    // is no number runs at once; one beyond the argument's range takes the nearest it has.
    static std::string wholeSeconds(double delay);

private:
    Services services_;
    LaunchOnLogin launchOnLogin_;
    AppRelauncher relauncher_;
    Subscription wakeRegistration_;
    Subscription pongObservation_;
    bool awaitingPong_ = false;
};

}  // namespace waypointer
