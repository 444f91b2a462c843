/*
 * Keeps a short history of frontmost applications, fed by the workspace's activation observer and
 * by one initial query. Each accepted activation moves the current application into the history
 * and then posts frontAppUpdated. The activation subscription itself is the listening state, so
 * starting or stopping twice changes nothing.
 */
#include "apps/FrontmostAppDetection.hpp"

#include <utility>

namespace waypointer {

namespace {

std::optional<InstalledApp> installedAppOf(const RunningApplication& app) {
    // Checked up front because the three optionals are dereferenced below.
    if (app.activationPolicy != ActivationPolicy::regular || !app.bundleIdentifier ||
        !app.localizedName || !app.bundlePath) {
        return std::nullopt;
    }
    return InstalledApp{*app.localizedName, *app.bundleIdentifier, *app.bundlePath};
}

}  // namespace

FrontmostAppDetection::FrontmostAppDetection(Workspace& workspace,
                                             NotificationCenter& notificationCenter,
                                             Defaults& defaults, ReticleSpecModel& model,
                                             const Conventions& conventions)
    : workspace_(workspace),
      notificationCenter_(notificationCenter),
      defaults_(defaults),
      model_(model),
      conventions_(conventions) {}

void FrontmostAppDetection::startListening() {
    if (listening()) {
        return;
    }
    activation_ = workspace_.addActivationObserver(
        [this](const RunningApplication& app) { recordActivatedApp(app); });
    if (const auto front = workspace_.frontmostApplication()) {
        recordActivatedApp(*front);
    }
}

void FrontmostAppDetection::stopListening() {
    if (!listening()) {
        return;
    }
    activation_.cancel();
    lastAnyApp_.reset();
    lastNonReticleApp_.reset();
    currentApp_.reset();
}

std::optional<InstalledApp> FrontmostAppDetection::effectiveLastApp() const {
    return defaults_.lastFrontAppCanBeWaypointer().isUserDisabled() ? lastNonReticleApp_
                                                                    : lastAnyApp_;
}

void FrontmostAppDetection::recordActivatedApp(const RunningApplication& app) {
    auto activated = installedAppOf(app);
    // A repeated activation must stop here, or the current application would also become its own
    // predecessor.
    if (!activated || activated == currentApp_) {
        return;
    }
    auto previous = std::exchange(currentApp_, std::move(activated));
    // With only B in the main set, activating A, B, then C leaves lastAnyApp_ at B and
    // lastNonReticleApp_ at A, because B is skipped here.
    if (previous &&
        !model_.mainSpec().containsApp(previous->bundleId, conventions_.fileManagerId)) {
        // Copied, not moved: previous is still needed for lastAnyApp_.
        lastNonReticleApp_ = previous;
    }
    lastAnyApp_ = std::move(previous);
    // Posted last, so observers read the finished state.
    notificationCenter_.post(Notifications::frontAppUpdated);
}

}  // namespace waypointer
