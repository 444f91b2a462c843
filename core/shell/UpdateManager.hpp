#pragma once

#include <optional>
#include <string>

#include "foundation/ScheduledWork.hpp"
#include "foundation/Subscription.hpp"
#include "platform/Conventions.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/UpdateFeed.hpp"
#include "platform/UpdateWindow.hpp"

namespace waypointer {

class Defaults;

// Looks for a newer release of the program in its release feed and tells the user where to
// get it; the program never replaces its own files. Checks run when the user asks, and, while
// the user keeps automatic checks on, shortly after launch and then once a day.
class UpdateManager {
public:
    // Long enough after launch not to slow the start, and the time between automatic checks.
    static constexpr double firstAutomaticCheckDelay = 60;
    static constexpr double automaticCheckInterval = 24 * 60 * 60;

    struct Services {
        MainQueue& mainQueue;
        Defaults& defaults;
        UpdateFeed& feed;
        UpdateWindow& window;
        Log& log;
        const Conventions& conventions;
    };

    explicit UpdateManager(Services services);
    ~UpdateManager();

    bool automaticallyChecksForUpdates() const;
    // Keeps the choice in its setting and starts or stops the scheduled checks.
    void setAutomaticallyChecksForUpdates(bool on);
    // A check the user asked for: whatever it finds, including a failure, is shown. A check
    // under way already is taken over rather than started again.
    void checkForUpdates();

    // The `updateFeedURL` setting, or the program's own feed while the setting is absent or
    // empty.
    std::string feedURL() const;

private:
    void scheduleAutomaticCheck(double delay);
    void automaticCheck();
    void startCheck();
    void feedArrived(const std::optional<std::string>& document, const std::string& error);
    void failed(const std::string& reason, bool asked);

    Services services_;
    ScheduledWork automaticCheck_;
    Subscription pendingFetch_;
    bool checkIsUsers_ = false;
};

}  // namespace waypointer
