#include "shell/LoginAndWakeHandling.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "launcher/LauncherProtocol.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

LoginAndWakeHandling::LoginAndWakeHandling(Services services)
    : services_(std::move(services)),
      launchOnLogin_(services_.loginRegistration, services_.log, services_.alerts),
      relauncher_(AppRelauncher::Services{services_.mainQueue, services_.programs,
                                          services_.application, services_.log}) {}

void LoginAndWakeHandling::applyLaunchOnLogin(bool enabled) {
    // Enabling removes and renews the registration, so an unchanged choice must not get that far.
    if (launchOnLogin_.isEnabled() != enabled) {
        launchOnLogin_.setEnabled(enabled);
    }
}

bool LoginAndWakeHandling::isLaunchOnLoginEnabled() const {
    return launchOnLogin_.isEnabled();
}

void LoginAndWakeHandling::quitRunningLauncher() {
    if (services_.programs.isRunning(Program::launcher)) {
        const std::string& identifier = services_.mainAppIdentifier;
        services_.notifications.post(launcher_protocol::quitRequestName(identifier), identifier);
    }
}

void LoginAndWakeHandling::updateWakeRegistration() {
    Defaults& defaults = services_.defaults;
    const bool wanted = defaults.restToOneTouches().value() > 0 &&
                        defaults.autoRestartOnWake().value() == OptionalBool::userEnabled;
    if (!wanted) {
        wakeRegistration_.cancel();
    } else if (!wakeRegistration_.isActive()) {
        wakeRegistration_ = services_.wakeNotifications.observeWake([this] { receiveWakeNote(); });
    }
}

void LoginAndWakeHandling::receiveWakeNote() {
    Defaults& defaults = services_.defaults;
    const double delay = defaults.restartOnWakeDelay().value();
    if (defaults.helperRelaunch().value() == OptionalBool::userEnabled) {
        relaunchViaLauncher(delay);
    } else {
        relauncher_.relaunch(std::nullopt, delay);
    }
}

void LoginAndWakeHandling::relaunchViaLauncher(double delay) {
    const std::string& identifier = services_.mainAppIdentifier;
    // Observing starts before the launcher does, so an early pong is not missed, and the observer
    // is kept for later relaunches.
    if (!pongObservation_.isActive()) {
        pongObservation_ = services_.notifications.addObserver(
            launcher_protocol::pongName(identifier), identifier, [this] { receivePong(); });
    }
    awaitingPong_ = true;
    const std::vector<std::string> arguments{launcher_protocol::relaunchArgument,
                                             wholeSeconds(delay)};
    // A returned value means the start failed: with the flag cleared, a stray pong no longer ends
    // this instance.
    if (services_.programs.start(Program::launcher, arguments)) {
        awaitingPong_ = false;
    }
}

void LoginAndWakeHandling::receivePong() {
    if (awaitingPong_) {
        services_.application.terminate();
    }
}

std::string LoginAndWakeHandling::wholeSeconds(double delay) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(delay)) {
        return "0";
    }
    // 2^63 is exactly representable; every double below it truncates into the range.
    constexpr double beyondLargest = 9223372036854775808.0;
    if (delay >= beyondLargest) {
        return std::to_string(Limits::max());
    }
    // The lower bound itself, -2^63, fits the type, hence `<` here but `>=` above. Within the
    // range 2.9 gives "2" and -0.5 gives "0".
    if (delay < -beyondLargest) {
        return std::to_string(Limits::min());
    }
    return std::to_string(static_cast<std::int64_t>(std::trunc(delay)));
}

}  // namespace waypointer
