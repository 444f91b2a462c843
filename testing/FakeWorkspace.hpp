#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/Workspace.hpp"

namespace waypointer::testing {

// A workspace whose applications the test sets up and whose requests it inspects. Every
// request is recorded as one text in `calls`:
//   "activate <bundle id>#<pid>", "hide ...", "unhide ..." for running applications,
//   "openPath <path>", "openApplication <path>", and "openFiles <application path>: <path> ..."
//   and "openURLs <application path>: <url> ..." for items opened with an application.
// Launches stay pending until the test completes them.
class FakeWorkspace : public Workspace {
public:
    // Bundle identifier to application file.
    std::map<std::string, std::string> installedApps;
    // Application file path to what the workspace reads from it.
    std::map<std::string, ApplicationFile> applicationFiles;
    std::vector<RunningApplication> running;
    std::optional<RunningApplication> frontmost;
    std::vector<std::string> calls;

    std::vector<RunningApplication> runningApplications() const override { return running; }
    std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
    std::optional<std::string> pathForApplication(const std::string& bundleId) const override;

    std::optional<ApplicationFile> applicationAtPath(const std::string& path) const override;

    void openPath(const std::string& path) override;
    void openFiles(const std::vector<std::string>& paths,
                   const std::string& applicationPath) override;
    void openURLs(const std::vector<std::string>& urls,
                  const std::string& applicationPath) override;
    void openApplication(const std::string& applicationPath, LaunchCompletion completion) override;
    void activate(const RunningApplication& app) override;
    void hide(const RunningApplication& app) override;
    void unhide(const RunningApplication& app) override;

    Subscription addActivationObserver(ActivationHandler handler) override;

    // The icon of a path is named after the path; each request is recorded, so tests see
    // when a picture is built.
    IconRef iconForFile(const std::string& path) const override {
        iconRequests.push_back(path);
        return IconRef{path};
    }
    mutable std::vector<std::string> iconRequests;

    // Makes the application frontmost and tells every activation observer.
    void fireActivation(const RunningApplication& app);
    // Completes the oldest pending launch; returns false when none is pending.
    bool completeLaunch(const std::optional<RunningApplication>& app,
                        const std::optional<std::string>& error = std::nullopt);
    std::size_t pendingLaunchCount() const { return pendingLaunches_.size(); }
    std::size_t activationObserverCount() const { return observers_.size(); }

    // The text a request about this application is recorded with.
    static std::string describe(const RunningApplication& app);

private:
    ObserverList<ActivationHandler> observers_;
    std::deque<LaunchCompletion> pendingLaunches_;
};

}  // namespace waypointer::testing
