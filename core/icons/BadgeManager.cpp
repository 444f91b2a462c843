/*
 * Keeps the badge texts of the application cells in both sets current. A start either registers
 * the cells at once or first waits for the accessibility permission; both ways end in
 * `observeSpecs`, which hands the monitor a callback for each installed application it finds in
 * the outer cells. The monitor's reports arrive in `badgeChanged`, which updates `badgeStrings`
 * and tells the delegate only of real changes.
 */
#include "icons/BadgeManager.hpp"

#include "icons/BadgeManagerDelegate.hpp"
#include "icons/BadgeMonitorService.hpp"
#include "model/Directional.hpp"
#include "model/ReticleSpecModel.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

BadgeManager::BadgeManager(Services services) : services_(services) {}

// The monitor has no other client: its registrations, which call back into this manager,
// end with it.
BadgeManager::~BadgeManager() {
    services_.monitor.stopMonitoring();
}

void BadgeManager::requestAccessAndStart() {
    if (!services_.access) {
        observeSpecs();
        return;
    }
    accessibilityAuth_ = std::make_unique<AccessibilityAuth>(*services_.access);
    const PermissionRequest request{
        "Waypointer",
        "Accessibility permissions are necessary in order to show notification badges on apps.",
        CloseBehavior::closable, "Allow Waypointer to Show Notification Badges",
        "Closing this window leaves the badges off. They show by themselves once access is "
        "granted."};
    // A true result carries on at once; otherwise the callback does so later. Dropping the object
    // in `accessGranted` is what ends the waiting state.
    if (accessibilityAuth_->promptIfNeeded(request, [this] { accessGranted(); })) {
        accessGranted();
    }
}

void BadgeManager::accessGranted() {
    accessibilityAuth_.reset();
    observeSpecs();
}

void BadgeManager::refreshObservedApps() {
    services_.monitor.clearObservedApps();
    observeSpecs();
}

void BadgeManager::observeSpecs() {
    observeSpec(services_.model.mainSpec());
    observeSpec(services_.model.farSpec());
}

void BadgeManager::observeSpec(const ReticleSpec& spec) {
    for (const Directional d : outerDirectionals) {
        const auto action = spec.actionAt(d);
        if (!action || action->type != ActionType::app) {
            continue;
        }
        const auto title = badgeTitle(*action);
        if (!title) {
            continue;
        }
        // The Action is copied into the callback, which can run long after this loop's own copy is
        // gone.
        services_.monitor.observeApp(
            *title, [this, placed = *action](const std::optional<std::string>& text) {
                badgeChanged(text, placed);
            });
    }
}

std::optional<std::string> BadgeManager::badgeTitle(const Action& action) const {
    if (!services_.workspace.pathForApplication(action.stringValue)) {
        return std::nullopt;
    }
    return action.stringValue;
}

void BadgeManager::badgeChanged(const std::optional<std::string>& text, const Action& action) {
    const auto present = badgeStrings.find(action);
    // Nothing has changed when no entry meets no text, or when the stored text comes again. "3"
    // after "3" returns here; none after "3" goes on to the erase below, where `present` is
    // therefore a real entry.
    if (present == badgeStrings.end() ? !text : text == present->second) {
        return;
    }
    if (text) {
        badgeStrings[action] = *text;
    } else {
        badgeStrings.erase(present);
    }
    if (delegate_) {
        delegate_->badgesUpdated();
    }
}

}  // namespace waypointer
