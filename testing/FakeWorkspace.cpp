/*
 * Answers lookups from maps the test fills and turns each request to open, activate, hide or
 * unhide into one text in calls. A request changes nothing else: activate leaves frontmost as it
 * was until the test calls fireActivation. Launch completions wait in a queue that the test works
 * through one at a time, oldest first.
 */
#include "FakeWorkspace.hpp"

namespace waypointer::testing {

std::optional<std::string> FakeWorkspace::pathForApplication(const std::string& bundleId) const {
    const auto it = installedApps.find(bundleId);
    if (it == installedApps.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ApplicationFile> FakeWorkspace::applicationAtPath(const std::string& path) const {
    const auto it = applicationFiles.find(path);
    if (it == applicationFiles.end()) {
        return std::nullopt;
    }
    return it->second;
}

void FakeWorkspace::openPath(const std::string& path) {
    calls.push_back("openPath " + path);
}

namespace {

// Opening x and y with /a gives "openFiles /a: x y". With no items the text ends at the colon.
std::string describeOpening(const std::string& verb, const std::vector<std::string>& items,
                            const std::string& applicationPath) {
    std::string call = verb + " " + applicationPath + ":";
    for (const auto& item : items) {
        call += " " + item;
    }
    return call;
}

}  // namespace

void FakeWorkspace::openFiles(const std::vector<std::string>& paths,
                              const std::string& applicationPath) {
    calls.push_back(describeOpening("openFiles", paths, applicationPath));
}

void FakeWorkspace::openURLs(const std::vector<std::string>& urls,
                             const std::string& applicationPath) {
    calls.push_back(describeOpening("openURLs", urls, applicationPath));
}

void FakeWorkspace::openApplication(const std::string& applicationPath,
                                    LaunchCompletion completion) {
    calls.push_back("openApplication " + applicationPath);
    // Kept and not called, so a test can look at the state between the request and its result.
    pendingLaunches_.push_back(std::move(completion));
}

void FakeWorkspace::activate(const RunningApplication& app) {
    calls.push_back("activate " + describe(app));
}

void FakeWorkspace::hide(const RunningApplication& app) {
    calls.push_back("hide " + describe(app));
}

void FakeWorkspace::unhide(const RunningApplication& app) {
    calls.push_back("unhide " + describe(app));
}

Subscription FakeWorkspace::addActivationObserver(ActivationHandler handler) {
    return observers_.add(std::move(handler));
}

void FakeWorkspace::fireActivation(const RunningApplication& app) {
    // Set before the handlers run, so one that asks for the frontmost application gets the new
    // one.
    frontmost = app;
    observers_.forEach([&app](const ActivationHandler& handler) { handler(app); });
}

bool FakeWorkspace::completeLaunch(const std::optional<RunningApplication>& app,
                                   const std::optional<std::string>& error) {
    if (pendingLaunches_.empty()) {
        return false;
    }
    // Taken off the queue before it runs, so a completion that starts another launch finds the
    // queue in order, and the new launch waits for a later call.
    auto completion = std::move(pendingLaunches_.front());
    pendingLaunches_.pop_front();
    completion(app, error);
    return true;
}

std::string FakeWorkspace::describe(const RunningApplication& app) {
    // An application with no bundle identifier and process 42 reads "?#42".
    return app.bundleIdentifier.value_or("?") + "#" + std::to_string(app.processIdentifier);
}

}  // namespace waypointer::testing
