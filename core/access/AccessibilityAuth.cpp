/*
 * Waits for an access by polling with one-shot timers. promptIfNeeded answers at once when the
 * access is there; otherwise it makes the window, stores the callback and starts the chain. Each
 * timer either arms the next or ends the wait in accessGranted. A non-null window_ marks a wait in
 * progress, so a second call starts no second chain.
 */
#include "access/AccessibilityAuth.hpp"

#include "platform/AccessCheck.hpp"
#include "platform/Application.hpp"
#include "platform/MainQueue.hpp"

namespace waypointer {

AccessibilityAuth::AccessibilityAuth(Services services) : services_(services) {}

AccessibilityAuth::~AccessibilityAuth() = default;

bool AccessibilityAuth::promptIfNeeded(const PermissionRequest& request,
                                       std::function<void()> granted) {
    if (services_.access.isGranted()) {
        return true;
    }
    if (!window_) {
        window_ = services_.windows.makePermissionWindow(request, services_.access.howToGrant(),
                                                         closedByUser(request.closeBehavior));
        granted_ = std::move(granted);
        pollUntilTrusted();
    }
    window_->showWindow();
    return false;
}

std::function<void()> AccessibilityAuth::closedByUser(CloseBehavior behavior) {
    if (behavior != CloseBehavior::closeWillQuit) {
        return [] {};
    }
    // Captures the application rather than this object, so the handler does not depend on this
    // object's lifetime.
    return [&application = services_.application] { application.terminate(); };
}

void AccessibilityAuth::pollUntilTrusted() {
    poll_ = services_.mainQueue.asyncAfter(pollInterval, [this] {
        if (services_.access.isGranted()) {
            accessGranted();
        } else {
            pollUntilTrusted();
        }
    });
}

// The callback runs last: the feature commonly drops this object in it.
void AccessibilityAuth::accessGranted() {
    window_->closeWindow();
    window_.reset();
    // Moved into a local, so the callback survives the destruction of the member it came from.
    const auto granted = std::exchange(granted_, nullptr);
    if (granted) {
        granted();
    }
}

}  // namespace waypointer
