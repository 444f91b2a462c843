#pragma once

#include <optional>

#include "apps/InstalledApp.hpp"
#include "foundation/NotificationCenter.hpp"
#include "model/ReticleSpecModel.hpp"
#include "platform/Conventions.hpp"
#include "platform/Workspace.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// Tracks which application is frontmost and which ones were before it, so a lastApp cell
// knows where to switch back to. Runs only while listening; posts frontAppUpdated whenever
// the frontmost application changes.
class FrontmostAppDetection {
public:
    FrontmostAppDetection(Workspace& workspace, NotificationCenter& notificationCenter,
                          Defaults& defaults, ReticleSpecModel& model,
                          const Conventions& conventions);
    FrontmostAppDetection(const FrontmostAppDetection&) = delete;
    FrontmostAppDetection& operator=(const FrontmostAppDetection&) = delete;

    // Observes activations and records the application frontmost now.
    void startListening();
    // Stops observing and forgets all three applications.
    void stopListening();
    bool listening() const { return activation_.isActive(); }

    // The application frontmost before the current one.
    const std::optional<InstalledApp>& lastAnyApp() const { return lastAnyApp_; }
    // The most recent earlier application that no main-set cell places.
    const std::optional<InstalledApp>& lastNonReticleApp() const { return lastNonReticleApp_; }
    const std::optional<InstalledApp>& currentApp() const { return currentApp_; }

    // What a lastApp cell stands for: the last application not placed in the main set when
    // lastFrontAppCanBeWaypointer is userDisabled, otherwise simply the last application.
    std::optional<InstalledApp> effectiveLastApp() const;

    // Regular applications with an identifier, a name and a file only; anything else, and
    // the application already current, changes nothing.
    void recordActivatedApp(const RunningApplication& app);

private:
    Workspace& workspace_;
    NotificationCenter& notificationCenter_;
    Defaults& defaults_;
    ReticleSpecModel& model_;
    const Conventions& conventions_;

    std::optional<InstalledApp> lastAnyApp_;
    std::optional<InstalledApp> lastNonReticleApp_;
    std::optional<InstalledApp> currentApp_;
    Subscription activation_;
};

}  // namespace waypointer
