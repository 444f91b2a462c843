/*
 * Announces the launcher, listens for a quit request and then lets the arguments decide whether
 * the main program is looked for now, after a wait, or not at all. Every look ends in starting the
 * program, looking again or scheduling the quit, and all delayed steps run through the main queue.
 */
#include "launcher/LauncherDelegate.hpp"

#include <algorithm>
#include <cstdint>

#include "foundation/CompleteNumber.hpp"
#include "launcher/LauncherProtocol.hpp"

namespace waypointer {

LauncherDelegate::LauncherDelegate(Services services) : services_(std::move(services)) {}

void LauncherDelegate::applicationDidFinishLaunching(const std::vector<std::string>& arguments) {
    postPong();
    const std::string& identifier = services_.mainAppIdentifier;
    quitRequestObservation_ = services_.notifications.addObserver(
        launcher_protocol::quitRequestName(identifier), identifier,
        [this] { terminateAfter(lingerBeforeQuitting); });
    const auto relaunch =
        std::find(arguments.begin(), arguments.end(), launcher_protocol::relaunchArgument);
    if (relaunch == arguments.end()) {
        startOrWatchMainApp();
        return;
    }
    if (relaunch + 1 == arguments.end()) {
        return;
    }
    if (const auto seconds = completeNumber<std::int64_t>(*(relaunch + 1))) {
        // The main program is looked for only after the wait, so one still running by then is
        // watched and not started twice.
        start_ = services_.mainQueue.asyncAfter(static_cast<double>(*seconds),
                                                [this] { startOrWatchMainApp(); });
    }
}

void LauncherDelegate::postPong() {
    const std::string& identifier = services_.mainAppIdentifier;
    services_.notifications.post(launcher_protocol::pongName(identifier), identifier);
}

void LauncherDelegate::startOrWatchMainApp() {
    if (services_.programs.isRunning(Program::main)) {
        watchMainApp(firstWatchDelay);
    } else {
        launchMainApp();
    }
}

// Looks three times, each a second longer after the last; a main program that went away
// meanwhile is started again.
void LauncherDelegate::watchMainApp(double delay) {
    // With a first delay of 3 this is 5: the waits are 3, 4 and 5 seconds, so the looks come about
    // 3, 7 and 12 seconds in.
    const double thirdDelay = firstWatchDelay + 2;
    watch_ = services_.mainQueue.asyncAfter(delay, [this, delay, thirdDelay] {
        if (!services_.programs.isRunning(Program::main)) {
            launchMainApp();
        } else if (delay < thirdDelay) {
            watchMainApp(delay + 1);
        } else {
            terminateAfter(lingerBeforeQuitting);
        }
    });
}

void LauncherDelegate::launchMainApp() {
    if (services_.programs.start(Program::main, {})) {
        services_.log.write(LogLevel::error, "Unable to launch Waypointer");
    }
    // The launcher quits whether or not the start worked; there is no second try.
    terminateAfter(lingerBeforeQuitting);
}

void LauncherDelegate::terminateAfter(double seconds) {
    Application& application = services_.application;
    // Calls can overlap, as when a quit request arrives during the linger; each adds its own entry
    // and replaces none, so the earliest one decides.
    terminations_.push_back(
        services_.mainQueue.asyncAfter(seconds, [&application] { application.terminate(); }));
}

}  // namespace waypointer
