/*
 * Builds a workspace over the given window list and logs its activations, while the queries ask it
 * afresh on every call.
 */
#include "WatchedWorkspace.hpp"

#include <utility>

namespace waypointer::testing {

// `observer_` is declared last, so it goes before `activations`, which its callback fills.
WatchedWorkspace::WatchedWorkspace(std::unique_ptr<linux_platform::WindowManager> windows)
    : workspace(queue, log, std::move(windows), [] { return 0u; }),
      observer_(workspace.addActivationObserver([this](const RunningApplication& app) {
          activations.push_back(app.bundleIdentifier.value_or("?"));
      })) {}

std::string WatchedWorkspace::frontmost() const {
    const auto front = workspace.frontmostApplication();
    return front ? front->bundleIdentifier.value_or("?") : "";
}

// Returns a copy of the first match in the workspace's order.
std::optional<RunningApplication> WatchedWorkspace::running(
    const std::function<bool(const RunningApplication&)>& matches) const {
    for (const auto& app : workspace.runningApplications()) {
        if (matches(app)) {
            return app;
        }
    }
    return std::nullopt;
}

std::optional<RunningApplication> WatchedWorkspace::running(const std::string& bundleId) const {
    // An application without an identifier matches no `bundleId`, not even an empty one.
    return running([&](const RunningApplication& app) { return app.bundleIdentifier == bundleId; });
}

}  // namespace waypointer::testing
