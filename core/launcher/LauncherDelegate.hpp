#pragma once

#include <string>
#include <vector>

#include "foundation/ScheduledWork.hpp"
#include "foundation/Subscription.hpp"
#include "platform/Application.hpp"
#include "platform/DistributedNotifications.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ProgramStarter.hpp"

namespace waypointer {

// The launcher program: started at login, or by the main program to relaunch it, it starts the
// main program when that is not running, watches it for a few seconds and quits.
class LauncherDelegate {
public:
    // A running main program is looked for this long after the start, then twice more, each
    // time a second longer after the previous look.
    static constexpr double firstWatchDelay = 3;
    // How long the launcher stays after it started the main program, found it running, or was
    // asked to quit.
    static constexpr double lingerBeforeQuitting = 8;

    struct Services {
        MainQueue& mainQueue;
        DistributedNotifications& notifications;
        ProgramStarter& programs;
        Application& application;
        Log& log;
        // The name the messages to and from the main program are formed from.
        std::string mainAppIdentifier;
    };

    explicit LauncherDelegate(Services services);

    // `arguments` are the process's, its own path first. Without "relaunch" this is a start at
    // login; "relaunch" followed by whole seconds waits that long first; after any other
    // "relaunch" the launcher only waits to be asked to quit.
    void applicationDidFinishLaunching(const std::vector<std::string>& arguments);

private:
    void postPong();
    void startOrWatchMainApp();
    void watchMainApp(double delay);
    void launchMainApp();
    void terminateAfter(double seconds);

    Services services_;
    Subscription quitRequestObservation_;
    ScheduledWork start_;
    ScheduledWork watch_;
    std::vector<ScheduledWork> terminations_;
};

}  // namespace waypointer
