#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "access/AccessibilityAuth.hpp"
#include "model/Action.hpp"

namespace waypointer {

class BadgeManagerDelegate;
class BadgeMonitorService;
class ReticleSpec;
class ReticleSpecModel;
class Workspace;

// The badge texts of application cells. It exists only while badges are switched on: the
// image manager creates it, and dropping it ends its registrations with the badge monitor.
// Each application placed in an outer cell of either set is registered once, under the title
// the desktop knows it by, and its latest badge is kept per Action.
class BadgeManager {
public:
    struct Services {
        ReticleSpecModel& model;
        Workspace& workspace;
        BadgeMonitorService& monitor;
        // None where reading badges needs no permission.
        std::optional<AccessibilityAuth::Services> access;
    };

    explicit BadgeManager(Services services);
    ~BadgeManager();
    BadgeManager(const BadgeManager&) = delete;
    BadgeManager& operator=(const BadgeManager&) = delete;

    // The current badge of each application Action; an Action without a badge has no entry.
    std::unordered_map<Action, std::string> badgeStrings;

    // Told after every change of `badgeStrings`; it must stay set only while it lives.
    void setDelegate(BadgeManagerDelegate* delegate) { delegate_ = delegate; }
    BadgeManagerDelegate* delegate() const { return delegate_; }

    // Asks for the permission to read badges and, once it is there, registers the cells'
    // applications.
    void requestAccessAndStart();
    // Registers the applications of the cells as they are now. Badges of Actions no longer
    // placed stay, unread, until they are placed again and read anew.
    void refreshObservedApps();
    // Whether the manager still waits for the permission.
    bool isWaitingForAccess() const { return accessibilityAuth_ != nullptr; }

private:
    void accessGranted();
    void observeSpecs();
    void observeSpec(const ReticleSpec& spec);
    // The title the desktop shows the application under: its desktop-file ID, for an
    // installed application.
    std::optional<std::string> badgeTitle(const Action& action) const;
    void badgeChanged(const std::optional<std::string>& text, const Action& action);

    Services services_;
    std::unique_ptr<AccessibilityAuth> accessibilityAuth_;
    BadgeManagerDelegate* delegate_ = nullptr;
};

}  // namespace waypointer
