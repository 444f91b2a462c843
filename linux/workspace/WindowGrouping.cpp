/*
 * Turns a flat list of windows into one record per application. Each window is first described as
 * an application of its own, through the matcher, and then merged into the group with the same
 * identity key, or starts a new group.
 */
#include "workspace/WindowGrouping.hpp"

#include <algorithm>

#include "workspace/WindowApplicationMatcher.hpp"

namespace waypointer::linux_platform {

WindowGrouping::WindowGrouping(const WindowApplicationMatcher& matcher, std::int64_t ownProcessId)
    : matcher_(matcher), ownProcessId_(ownProcessId) {}

std::vector<ApplicationWindows> WindowGrouping::group(
    const std::vector<ClientWindow>& windows) const {
    std::vector<ApplicationWindows> groups;
    for (const auto& window : windows) {
        const RunningApplication application = applicationOf(window);
        const std::string identity = identityOf(application);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
            return identityOf(group.application) == identity;
        });
        if (found == groups.end()) {
            // The first window supplies the group's name, path and identifier; later ones can only
            // fill in a process ID or change the policy.
            groups.push_back({application, {window}});
            continue;
        }
        found->windows.push_back(window);
        auto& merged = found->application;
        // Windows of one entry may name different processes or none: with IDs 0, 812 and 900 the
        // group ends up with 812. The identity stays the same, because groups that mix IDs are
        // keyed by their entry.
        if (merged.processIdentifier == 0) {
            merged.processIdentifier = application.processIdentifier;
        }
        // One ordinary window makes the whole application an ordinary one.
        if (application.activationPolicy == ActivationPolicy::regular) {
            merged.activationPolicy = ActivationPolicy::regular;
        }
    }
    return groups;
}

std::string WindowGrouping::identityOf(const RunningApplication& application) {
    if (application.bundleIdentifier) {
        // The prefixes keep the three kinds of key apart, so a window class named 42 never joins
        // the windows of process 42.
        return "entry:" + *application.bundleIdentifier;
    }
    if (application.processIdentifier != 0) {
        return "process:" + std::to_string(application.processIdentifier);
    }
    return "class:" + application.localizedName.value_or("");
}

RunningApplication WindowGrouping::applicationOf(const ClientWindow& window) const {
    RunningApplication application;
    application.processIdentifier = window.processId;
    // An own process ID of 0 turns this check off; otherwise windows that name no process would
    // all count as ours.
    const bool ours = ownProcessId_ != 0 && window.processId == ownProcessId_;
    application.activationPolicy =
        window.furniture || ours ? ActivationPolicy::accessory : ActivationPolicy::regular;
    // With neither an entry nor a class the name stays unset, and if the process is unknown too,
    // such windows share one group with an empty class key.
    if (const auto entry = matcher_.match(window)) {
        application.bundleIdentifier = entry->bundleId;
        application.localizedName = entry->name;
        application.bundlePath = entry->path;
    } else if (!window.className.empty()) {
        application.localizedName = window.className;
    }
    return application;
}

}  // namespace waypointer::linux_platform
