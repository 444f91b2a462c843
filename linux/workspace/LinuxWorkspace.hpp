#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"
#include "workspace/ApplicationWindows.hpp"
#include "workspace/DesktopEntry.hpp"
#include "workspace/GioLauncher.hpp"
#include "workspace/WindowManager.hpp"

namespace waypointer::linux_platform {

class DesktopEntryIndex;
class FileIcons;
class StartingApplications;
class WindowApplicationMatcher;
class WindowGrouping;

// The workspace of a Linux desktop: installed applications are GIO desktop entries (bundle
// identifier = desktop-file ID without ".desktop"), running applications are the window
// manager's client windows gathered by application, together with those GIO was asked to
// start and whose first window has not appeared yet, and launching and opening go through GIO.
class LinuxWorkspace : public Workspace {
public:
    // `windows` is the session's window manager. `userTime` gives the time stamp of the latest
    // user input, or 0 when there was none (or the window system has none); window managers
    // weigh activation requests by it. `activationTokens`, where the session issues them, are
    // handed to the applications started, so that their windows may take the focus.
    LinuxWorkspace(MainQueue& queue, Log& log, std::unique_ptr<WindowManager> windows,
                   std::function<std::uint32_t()> userTime,
                   GioLauncher::ActivationTokens activationTokens = {});
    // On X11: the window manager through EWMH, over a connection of its own.
    LinuxWorkspace(MainQueue& queue, Log& log, std::function<std::uint32_t()> userTime);
    ~LinuxWorkspace() override;
    LinuxWorkspace(const LinuxWorkspace&) = delete;
    LinuxWorkspace& operator=(const LinuxWorkspace&) = delete;

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<std::string> pathForApplication(const std::string& bundleId) const override;

    // An application file is a desktop entry.
    std::optional<ApplicationFile> applicationAtPath(const std::string& path) const override;

    void openPath(const std::string& path) override;
    void openFiles(const std::vector<std::string>& paths,
                   const std::string& applicationPath) override;
    void openURLs(const std::vector<std::string>& urls,
                  const std::string& applicationPath) override;
    // A running application is reopened by activating its most recent window, which also
    // restores it when minimised.
    void openApplication(const std::string& applicationPath, LaunchCompletion completion) override;

    // An application still starting is activated once its first window appears.
    void activate(const RunningApplication& app) override;
    void hide(const RunningApplication& app) override;
    // Restores every minimised window of the application.
    void unhide(const RunningApplication& app) override;

    Subscription addActivationObserver(ActivationHandler handler) override;

    IconRef iconForFile(const std::string& path) const override;
    IconRef iconForApplicationId(const std::string& bundleId) const;

private:
    std::vector<ApplicationWindows> applications(const std::vector<WindowId>& windows) const;
    std::optional<ApplicationWindows> applicationWithWindow(WindowId window) const;
    std::optional<ApplicationWindows> find(const RunningApplication& app) const;
    std::optional<RunningApplication> runningWithBundleId(const std::string& bundleId) const;
    ClientWindow mostRecentWindow(const ApplicationWindows& application) const;
    std::uint32_t activationTime();
    void activeWindowChanged(WindowId window);
    void clientListChanged();
    // Starts the entry's application through GIO, handing it the URIs, and counts it as
    // running while it starts.
    void launch(const DesktopEntry& entry, const std::vector<std::string>& uris,
                GioLauncher::LaunchCompletion completion);

    MainQueue& queue_;
    Log& log_;
    std::function<std::uint32_t()> userTime_;
    std::unique_ptr<WindowManager> windowManager_;
    std::unique_ptr<DesktopEntryIndex> entries_;
    std::unique_ptr<WindowApplicationMatcher> matcher_;
    std::unique_ptr<WindowGrouping> grouping_;
    std::unique_ptr<GioLauncher> launcher_;
    std::unique_ptr<StartingApplications> starting_;
    std::unique_ptr<FileIcons> icons_;
    ObserverList<ActivationHandler> observers_;
    std::optional<std::string> frontmostIdentity_;
};

}  // namespace waypointer::linux_platform
