/*
 * Turns a cell's action into calls on the workspace. Files and already running applications are
 * handled at once, while app and lastApp cells go through launchApp, which defers activateOrLaunch
 * to the main queue. There the user's settings choose between hiding, reopening, activating and
 * launching. Launches report back asynchronously to launchFinished, which logs errors and may
 * bring the windows forward.
 */
#include "apps/ActionExecutor.hpp"

namespace waypointer {

ActionExecutor::ActionExecutor(Workspace& workspace, MainQueue& mainQueue, Defaults& defaults,
                               Log& log)
    : workspace_(workspace), mainQueue_(mainQueue), defaults_(defaults), log_(log) {}

void ActionExecutor::performAction(const Action& action,
                                   const std::optional<RunningApplication>& front,
                                   const std::optional<std::string>& lastAppBundleId) {
    switch (action.type) {
        case ActionType::app:
            launchApp(action.stringValue, front);
            break;
        case ActionType::file:
            openFilePath(action.stringValue);
            break;
        case ActionType::lastApp:
            // Without an earlier application to return to, the cell does nothing.
            if (lastAppBundleId) {
                launchApp(*lastAppBundleId, front);
            }
            break;
        case ActionType::runningApp:
            activateRunningApp(action.stringValue);
            break;
    }
}

void ActionExecutor::launchApp(const std::string& bundleId,
                               const std::optional<RunningApplication>& front) {
    // Both values are captured by copy, because the caller's references may be gone when the work
    // runs.
    mainQueue_.async([this, bundleId, front] { activateOrLaunch(front, bundleId); });
}

void ActionExecutor::activateOrLaunch(const std::optional<RunningApplication>& front,
                                      const std::string& bundleId) {
    // Choosing the application that is already in front hides it.
    if (defaults_.hideFrontmost().isUserEnabled() && front && front->bundleIdentifier == bundleId) {
        // Hiding is tested first, so it wins over relaunchActive when both settings are on.
        workspace_.hide(*front);
        return;
    }
    // Reopening through the workspace un-minimises the application or opens a new window.
    if (defaults_.relaunchActive().isUserEnabled()) {
        // Decided before looking for a running instance, so with this setting a running
        // application is reopened too, not merely activated.
        launchViaWorkspace(bundleId);
        return;
    }
    const auto running = firstRunning(bundleId);
    if (!running) {
        launchViaWorkspace(bundleId);
        return;
    }
    workspace_.activate(*running);
    if (defaults_.bringAllWindowsFront().isUserEnabled()) {
        workspace_.unhide(*running);
    }
}

void ActionExecutor::launchViaWorkspace(const std::string& bundleId) {
    // The workspace opens by path, so an identifier that resolves to none ends here without a log
    // entry.
    const auto path = workspace_.pathForApplication(bundleId);
    if (!path) {
        return;
    }
    workspace_.openApplication(
        *path, [this](const std::optional<RunningApplication>& app,
                      const std::optional<std::string>& error) { launchFinished(app, error); });
}

void ActionExecutor::activateRunningApp(const std::string& bundleId) {
    if (const auto running = firstRunning(bundleId)) {
        workspace_.activate(*running);
    }
}

void ActionExecutor::openFilePath(const std::string& path) {
    workspace_.openPath(path);
}

std::optional<RunningApplication> ActionExecutor::firstRunning(const std::string& bundleId) const {
    for (const auto& app : workspace_.runningApplications()) {
        // The first match in the workspace's own order wins. An application without an identifier
        // never matches, since an empty optional differs from every string.
        if (app.bundleIdentifier == bundleId) {
            return app;
        }
    }
    return std::nullopt;
}

void ActionExecutor::launchFinished(const std::optional<RunningApplication>& app,
                                    const std::optional<std::string>& error) {
    if (error) {
        log_.write(LogLevel::info, "com-quillbyte-Waypointer launch app error:\n" + *error);
    }
    // Checked apart from the error: the windows come forward whenever an application was reported,
    // and a launch that yields none stops here.
    if (app && defaults_.bringAllWindowsFront().isUserEnabled()) {
        workspace_.unhide(*app);
    }
}

}  // namespace waypointer
