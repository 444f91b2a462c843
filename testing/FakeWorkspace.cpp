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

Workspace::Token FakeWorkspace::addActivationObserver(ActivationHandler handler) {
    const Token token = nextToken_++;
    observers_.emplace(token, std::move(handler));
    return token;
}

void FakeWorkspace::removeActivationObserver(Token token) {
    observers_.erase(token);
}

void FakeWorkspace::fireActivation(const RunningApplication& app) {
    frontmost = app;
    // Observers may remove themselves while being told.
    const auto observers = observers_;
    for (const auto& [token, handler] : observers) {
        if (observers_.count(token) != 0) {
            handler(app);
        }
    }
}

bool FakeWorkspace::completeLaunch(const std::optional<RunningApplication>& app,
                                   const std::optional<std::string>& error) {
    if (pendingLaunches_.empty()) {
        return false;
    }
    auto completion = std::move(pendingLaunches_.front());
    pendingLaunches_.pop_front();
    completion(app, error);
    return true;
}

std::string FakeWorkspace::describe(const RunningApplication& app) {
    return app.bundleIdentifier.value_or("?") + "#" + std::to_string(app.processIdentifier);
}

}  // namespace waypointer::testing
