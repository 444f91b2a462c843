/*
 * Connects windows with desktop entries to tell which applications run and which is in front, and
 * to start, raise, hide and restore them. Questions about windows are answered afresh: the client
 * list is read, described and grouped by applications(), and the result is searched by window or
 * by identity. Launches of known entries are registered in starting_, which lets an application
 * count as running before it has a window, and changes of the client list later bring those
 * windows forward. frontmostIdentity_ is kept between callbacks to turn changes of the active
 * window into changes of application.
 */
#include "workspace/LinuxWorkspace.hpp"

#include <unistd.h>

#include <algorithm>

#include "workspace/DesktopEntryIndex.hpp"
#include "workspace/DesktopId.hpp"
#include "workspace/EwmhWindowManager.hpp"
#include "workspace/FileIcons.hpp"
#include "workspace/StartingApplications.hpp"
#include "workspace/WindowApplicationMatcher.hpp"
#include "workspace/WindowGrouping.hpp"

namespace waypointer::linux_platform {

namespace {

bool holdsWindow(const ApplicationWindows& application, WindowId window) {
    return std::any_of(application.windows.begin(), application.windows.end(),
                       [window](const ClientWindow& client) { return client.id == window; });
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(MainQueue& queue, Log& log, std::function<std::uint32_t()> userTime)
    : LinuxWorkspace(queue, log, std::make_unique<EwmhWindowManager>(log), std::move(userTime)) {}

// matcher_ is built on *entries_ and grouping_ on *matcher_. Members are initialised in the order
// the class declares them, so the declarations have to keep this order too.
LinuxWorkspace::LinuxWorkspace(MainQueue& queue, Log& log, std::unique_ptr<WindowManager> windows,
                               std::function<std::uint32_t()> userTime,
                               GioLauncher::ActivationTokens activationTokens)
    : queue_(queue),
      log_(log),
      userTime_(std::move(userTime)),
      windowManager_(std::move(windows)),
      entries_(std::make_unique<DesktopEntryIndex>()),
      matcher_(std::make_unique<WindowApplicationMatcher>(*entries_)),
      grouping_(std::make_unique<WindowGrouping>(*matcher_, getpid())),
      launcher_(std::make_unique<GioLauncher>(std::move(activationTokens))),
      starting_(std::make_unique<StartingApplications>()),
      icons_(std::make_unique<FileIcons>()) {
    windowManager_->setActiveWindowHandler(
        [this](WindowId window) { activeWindowChanged(window); });
    windowManager_->setClientListHandler([this] { clientListChanged(); });
    // Starts from the application already in front, so that the first report is of a change to a
    // different one.
    if (const auto front = applicationWithWindow(windowManager_->activeWindow())) {
        frontmostIdentity_ = WindowGrouping::identityOf(front->application);
    }
}

// Defined here, where the types held by the unique_ptr members are complete.
LinuxWorkspace::~LinuxWorkspace() = default;

std::vector<RunningApplication> LinuxWorkspace::runningApplications() const {
    const auto shown = applications(windowManager_->clientList());
    std::vector<RunningApplication> running;
    for (const auto& application : shown) {
        running.push_back(application.application);
    }
    for (auto& application : starting_->stillStarting(shown, queue_.now())) {
        running.push_back(std::move(application));
    }
    return running;
}

// With no window active (the one in front was just minimised, say) no application is in
// front: one hidden while frontmost must come back when chosen, not be hidden again.
std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() const {
    const auto front = applicationWithWindow(windowManager_->activeWindow());
    if (!front) {
        return std::nullopt;
    }
    return front->application;
}

std::optional<std::string> LinuxWorkspace::pathForApplication(const std::string& bundleId) const {
    const auto entry = entries_->entryForId(bundleId);
    if (!entry) {
        return std::nullopt;
    }
    return entry->path;
}

// An entry opened from elsewhere (a copy on the desktop, say) counts only when its desktop-file
// ID names an installed application, because a cell keeps the ID, not the file.
std::optional<ApplicationFile> LinuxWorkspace::applicationAtPath(const std::string& path) const {
    const auto entry = entries_->entryAtPath(path);
    if (!entry || !entries_->entryForId(entry->bundleId)) {
        return std::nullopt;
    }
    // ID and name are those of the file that was opened; the installed entry only proves that the
    // ID is known.
    return ApplicationFile{entry->bundleId, entry->name};
}

void LinuxWorkspace::openFiles(const std::vector<std::string>& paths,
                               const std::string& applicationPath) {
    std::vector<std::string> uris;
    uris.reserve(paths.size());
    for (const auto& path : paths) {
        uris.push_back(GioLauncher::uriForPath(path));
    }
    openURLs(uris, applicationPath);
}

void LinuxWorkspace::openURLs(const std::vector<std::string>& urls,
                              const std::string& applicationPath) {
    // Runs after this call has returned, so it copies the path. It refers to the log directly,
    // which therefore has to outlive the launch.
    auto reportFailure = [&log = log_, applicationPath](std::int64_t, const auto& error) {
        if (error) {
            log.write(LogLevel::error, "cannot open items with " + applicationPath + ": " + *error);
        }
    };
    // A readable entry goes through launch() and is tracked as starting. Any other path goes
    // straight to the launcher, which reports an error if it cannot load it as a desktop entry.
    if (const auto entry = entries_->entryAtPath(applicationPath)) {
        launch(*entry, urls, reportFailure);
    } else {
        launcher_->launch(applicationPath, urls, reportFailure);
    }
}

void LinuxWorkspace::openPath(const std::string& path) {
    auto reportFailure = [&log = log_, path](const std::optional<std::string>& error) {
        if (error) {
            log.write(LogLevel::error, "cannot open " + path + ": " + *error);
        }
    };
    // A desktop entry is started, or raised if it already runs, instead of being shown as a file.
    // One that cannot be read as an entry is opened like any other document.
    if (path.ends_with(desktopIdSuffix) && entries_->entryAtPath(path)) {
        openApplication(path,
                        [reportFailure](const auto&, const auto& error) { reportFailure(error); });
        return;
    }
    launcher_->openWithDefaultApplication(path, reportFailure);
}

void LinuxWorkspace::openApplication(const std::string& applicationPath,
                                     LaunchCompletion completion) {
    const auto entry = entries_->entryAtPath(applicationPath);
    if (!entry) {
        // Outcomes known at once are queued as well, so a caller never sees its completion run
        // before this call returns. The lambda holds copies because the arguments may be gone by
        // then.
        queue_.async([completion, applicationPath] {
            completion(std::nullopt, applicationPath + " is not an installed application");
        });
        return;
    }
    // Applications that are still starting are found too, so a second request does not launch
    // another instance; activate() then leaves it to starting_ to raise the window once it is
    // shown.
    if (const auto running = runningWithBundleId(entry->bundleId)) {
        activate(*running);
        queue_.async(
            [completion, application = *running] { completion(application, std::nullopt); });
        return;
    }
    // The entry is copied because the local optional ends with this call, long before the launch
    // reports back. The process ID passed on can be 0 even on success.
    launch(*entry, {}, [completion, entry = *entry](std::int64_t processId, const auto& error) {
        if (error) {
            completion(std::nullopt, error);
            return;
        }
        completion(RunningApplication{processId, entry.bundleId, entry.name, entry.path,
                                      ActivationPolicy::regular},
                   std::nullopt);
    });
}

void LinuxWorkspace::launch(const DesktopEntry& entry, const std::vector<std::string>& uris,
                            GioLauncher::LaunchCompletion completion) {
    // Registered before the launch so that the callback has an ID to report under. Capturing
    // `this` relies on launcher_ belonging to this workspace: its completions stop once it is
    // destroyed.
    const auto launchId = starting_->started(entry, queue_.now());
    launcher_->launch(
        entry.path, uris, [this, launchId, completion](std::int64_t processId, const auto& error) {
            // A failure is passed as nullopt, which keeps it apart from a successful launch whose
            // process ID is 0.
            starting_->launched(launchId, error ? std::nullopt : std::optional(processId));
            completion(processId, error);
        });
}

void LinuxWorkspace::activate(const RunningApplication& app) {
    // Only an application with a managed window can be raised now. For one without, the wish is
    // recorded with the current time, and clientListChanged() acts on it later.
    if (const auto application = find(app)) {
        windowManager_->activate(mostRecentWindow(*application), activationTime());
    } else {
        starting_->activateWhenShown(app, queue_.now());
    }
}

// Minimises every window of the application. One that has no window yet is left alone, even while
// it is starting.
void LinuxWorkspace::hide(const RunningApplication& app) {
    const auto application = find(app);
    if (!application) {
        return;
    }
    for (const auto& window : application->windows) {
        windowManager_->iconify(window.id);
    }
}

void LinuxWorkspace::unhide(const RunningApplication& app) {
    const auto application = find(app);
    if (!application) {
        return;
    }
    // Bottom to top, so that the windows keep their order and the most recent ends on top.
    for (const WindowId window : windowManager_->stackingOrder()) {
        // The stacking order covers the windows of all applications, so the others are skipped
        // here.
        if (holdsWindow(*application, window)) {
            windowManager_->restore(window);
        }
    }
}

Subscription LinuxWorkspace::addActivationObserver(ActivationHandler handler) {
    return observers_.add(std::move(handler));
}

IconRef LinuxWorkspace::iconForFile(const std::string& path) const {
    return icons_->iconForFile(path);
}

IconRef LinuxWorkspace::iconForApplicationId(const std::string& bundleId) const {
    return icons_->iconForApplication(bundleId);
}

std::vector<ApplicationWindows> LinuxWorkspace::applications(
    const std::vector<WindowId>& windows) const {
    return grouping_->group(windowManager_->describe(windows));
}

std::optional<ApplicationWindows> LinuxWorkspace::applicationWithWindow(WindowId window) const {
    if (window == 0) {
        return std::nullopt;
    }
    // Only managed windows count: the active window property can still name a window that
    // is gone, and the server may already have given its number to a new, unmanaged one.
    for (auto& application : applications(windowManager_->clientList())) {
        if (holdsWindow(application, window)) {
            return application;
        }
    }
    return std::nullopt;
}

std::optional<ApplicationWindows> LinuxWorkspace::find(const RunningApplication& app) const {
    // The caller's value may be an older snapshot, so the application is looked up again by
    // identity and the windows returned are the current ones.
    const std::string identity = WindowGrouping::identityOf(app);
    for (auto& application : applications(windowManager_->clientList())) {
        if (WindowGrouping::identityOf(application.application) == identity) {
            return application;
        }
    }
    return std::nullopt;
}

std::optional<RunningApplication> LinuxWorkspace::runningWithBundleId(
    const std::string& bundleId) const {
    // Applications with windows come first in this list, so they win over a starting one with the
    // same ID.
    for (const auto& running : runningApplications()) {
        if (running.bundleIdentifier == bundleId) {
            return running;
        }
    }
    return std::nullopt;
}

ClientWindow LinuxWorkspace::mostRecentWindow(const ApplicationWindows& application) const {
    const auto stacking = windowManager_->stackingOrder();
    // The stacking order runs from bottom to top, so the search starts at its end. With stacking
    // 3, 7, 5 and an application owning 3 and 7, window 5 is passed over and 7 is returned.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        for (const auto& client : application.windows) {
            if (client.id == *window) {
                return client;
            }
        }
    }
    // Reached when none of the windows is in the stacking order, for instance because the two
    // lists were read at different moments. The application must have at least one window, as
    // back() on an empty vector is undefined.
    return application.windows.back();
}

std::uint32_t LinuxWorkspace::activationTime() {
    // A time of 0 counts as no known user input; only then is the window manager asked for the
    // server's time.
    const std::uint32_t time = userTime_ ? userTime_() : 0;
    return time != 0 ? time : windowManager_->serverTime();
}

void LinuxWorkspace::activeWindowChanged(WindowId window) {
    const auto front = applicationWithWindow(window);
    // Leaves frontmostIdentity_ untouched, so going from one application to no window and back
    // again reports nothing, while going on to a different application reports that one.
    if (!front) {
        return;
    }
    const std::string identity = WindowGrouping::identityOf(front->application);
    // Switching between windows of one application does not activate another application.
    if (identity == frontmostIdentity_) {
        return;
    }
    // Stored before the observers run, so that a change one of them sets off is compared with the
    // new application.
    frontmostIdentity_ = identity;
    observers_.forEach([&front](const ActivationHandler& handler) { handler(front->application); });
}

void LinuxWorkspace::clientListChanged() {
    // Client lists change often, and describing all windows takes several property requests for
    // each, so this is skipped while no launch is being tracked.
    if (starting_->empty()) {
        return;
    }
    const auto shown = applications(windowManager_->clientList());
    // Each application returned gets its topmost window raised, with a time read anew for each
    // request.
    for (const auto& application : starting_->windowsChanged(shown, queue_.now())) {
        windowManager_->activate(mostRecentWindow(application), activationTime());
    }
}

}  // namespace waypointer::linux_platform
