#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "foundation/ScheduledWork.hpp"
#include "platform/PermissionWindow.hpp"

namespace waypointer {

class AccessCheck;
class Application;
class MainQueue;

// Asks the user once for an access a feature needs, and tells the feature when it is there.
// Each feature keeps its own while it waits: two of them may show their windows at once, and
// one grant satisfies both.
class AccessibilityAuth {
public:
    // How often the access is checked again while the window waits, in seconds.
    static constexpr double pollInterval = 0.3;

    struct Services {
        MainQueue& mainQueue;
        AccessCheck& access;
        PermissionWindows& windows;
        Application& application;
    };

    explicit AccessibilityAuth(Services services);
    ~AccessibilityAuth();
    AccessibilityAuth(const AccessibilityAuth&) = delete;
    AccessibilityAuth& operator=(const AccessibilityAuth&) = delete;

    // True when the access is there (nothing is shown and `granted` never runs). Otherwise
    // shows the window and answers false; `granted` then runs once, when the access comes,
    // after the window has closed. A window that already waits is shown again unchanged, and
    // it keeps the request and the callback it was made with.
    bool promptIfNeeded(const PermissionRequest& request, std::function<void()> granted);
    bool isWaiting() const { return window_ != nullptr; }

private:
    std::function<void()> closedByUser(CloseBehavior behavior);
    // Goes on while the window is closed by hand, so a grant given later still calls back.
    void pollUntilTrusted();
    void accessGranted();

    Services services_;
    std::unique_ptr<PermissionWindow> window_;
    std::function<void()> granted_;
    ScheduledWork poll_;
};

}  // namespace waypointer
