/*
 * Fetches the release document, compares its version with the running one and reports the result.
 * A single fetch runs at a time: checks by the user and by the timer both start one only while
 * `pendingFetch_` is inactive. `checkIsUsers_` carries to the answer whether the user asked;
 * without that, only a newer release opens the window. Constructing the object schedules nothing;
 * the timer begins with `setAutomaticallyChecksForUpdates(true)` and then renews itself.
 */
#include "shell/UpdateManager.hpp"

#include <utility>

#include "settings/Defaults.hpp"
#include "shell/ReleaseFeed.hpp"

namespace waypointer {

namespace {

const std::string logPrefix = "com-quillbyte-Waypointer ";

}  // namespace

UpdateManager::UpdateManager(Services services) : services_(services) {}

UpdateManager::~UpdateManager() = default;

bool UpdateManager::automaticallyChecksForUpdates() const {
    return services_.defaults.automaticUpdateChecks().value();
}

void UpdateManager::setAutomaticallyChecksForUpdates(bool on) {
    services_.defaults.automaticUpdateChecks().setValue(on);
    if (!on) {
        // This stops the timer only; a fetch already under way goes on and can still report a
        // newer release.
        automaticCheck_.cancel();
    } else if (!automaticCheck_.isPending()) {
        scheduleAutomaticCheck(firstAutomaticCheckDelay);
    }
}

void UpdateManager::checkForUpdates() {
    // Set before the test, so that an automatic check already running also answers the user.
    checkIsUsers_ = true;
    if (!pendingFetch_.isActive()) {
        startCheck();
    }
}

std::string UpdateManager::feedURL() const {
    const auto& chosen = services_.defaults.updateFeedURL().value();
    return chosen && !chosen->empty() ? *chosen : services_.conventions.updateFeedURL;
}

void UpdateManager::scheduleAutomaticCheck(double delay) {
    automaticCheck_ = services_.mainQueue.asyncAfter(delay, [this] { automaticCheck(); });
}

void UpdateManager::automaticCheck() {
    // Renewed before the check, so the next one stays due a day later even if this one is skipped
    // or fails.
    scheduleAutomaticCheck(automaticCheckInterval);
    if (!pendingFetch_.isActive()) {
        startCheck();
    }
}

void UpdateManager::startCheck() {
    pendingFetch_ = services_.feed.fetch(
        feedURL(), [this](const std::optional<std::string>& document, const std::string& error) {
            feedArrived(document, error);
        });
}

void UpdateManager::feedArrived(const std::optional<std::string>& document,
                                const std::string& error) {
    pendingFetch_ = Subscription();
    // Reading and resetting in one step keeps the next automatic check from counting as the
    // user's.
    const bool asked = std::exchange(checkIsUsers_, false);
    if (!document) {
        failed("The release information could not be read: " + error + ".", asked);
        return;
    }
    const auto release = ReleaseFeed::parse(*document);
    if (!release) {
        failed("The release information at " + feedURL() + " is not in the expected form.", asked);
        return;
    }
    const std::string& current = services_.conventions.bundleShortVersion;
    const auto currentNumber = VersionNumber::parse(current);
    if (!currentNumber) {
        failed("This build has no version number (\"" + current + "\") to compare.", asked);
    } else if (release->versionNumber > *currentNumber) {
        // Reached only for a strictly greater number: with 1.2.0 running, a feed announcing 1.2.0
        // or something older counts as up to date.
        services_.window.show(
            UpdateReport{"Waypointer " + release->version + " is available",
                         "You have version " + current +
                             ". Download the new version from its page and install it the way you "
                             "installed this one.",
                         release->downloadPage});
    } else if (asked) {
        services_.window.show(UpdateReport{
            "You're up to date", "Waypointer " + current + " is the newest version available.",
            std::nullopt});
    }
}

// Logged always, shown to a user who asked.
void UpdateManager::failed(const std::string& reason, bool asked) {
    services_.log.write(LogLevel::info, logPrefix + "update check failed: " + reason);
    if (asked) {
        services_.window.show(
            UpdateReport{"Waypointer could not check for updates", reason, std::nullopt});
    }
}

}  // namespace waypointer
