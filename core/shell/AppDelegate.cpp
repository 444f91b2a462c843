#include "shell/AppDelegate.hpp"

#include <numeric>
#include <utility>

#include "apps/InstalledAppsCatalogue.hpp"
#include "files/BookmarkManager.hpp"
#include "foundation/CompleteNumber.hpp"
#include "icons/ImageManager.hpp"
#include "settings/Defaults.hpp"
#include "shell/LoginAndWake.hpp"
#include "shell/UpdateManager.hpp"
#include "shell/UrlRequest.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {

namespace {

// Absent text and text that does not parse both give nothing, so callers treat the two alike.
template <typename T>
std::optional<T> parseComplete(const std::optional<std::string>& text) {
    return text ? completeNumber<T>(*text) : std::nullopt;
}

}  // namespace

AppDelegate::AppDelegate(Services services)
    : services_(std::move(services)),
      statusMenuCells_(services_.statusMenuCells),
      statusItem_(services_.statusItem) {
    addMenuItem("Preferences…", "preferences", [this] { openPreferencesWindow(); });
    addMenuItem("About Waypointer", "about", [this] { openAboutWindow(); });
    statusMenu_.addItem(MenuItem::separator(StatusMenuCells::closingSeparator));
    addMenuItem("Quit Waypointer", "quit", [this] { services_.application.terminate(); });
}

AppDelegate::~AppDelegate() = default;

// The menu's own items: Quit below the cells, the others above them.
void AppDelegate::addMenuItem(std::string title, std::string identifier,
                              std::function<void()> action) {
    MenuItem item;
    item.title = std::move(title);
    item.identifier = std::move(identifier);
    item.action = [action = std::move(action)](const MenuItem&) { action(); };
    statusMenu_.addItem(std::move(item));
}

void AppDelegate::finishLaunching() {
    Defaults& defaults = services_.defaults;
    appLaunchedTime_ = services_.mainQueue.now();
    services_.updates.setAutomaticallyChecksForUpdates(defaults.automaticUpdateChecks().value());
    checkVersion();
    if (LoginAndWake* loginAndWake = services_.loginAndWake) {
        loginAndWake->applyLaunchOnLogin(defaults.launchOnLogin().value());
        loginAndWake->quitRunningLauncher();
    }
    statusItem_.setStatusMenu(&statusMenu_);
    statusItem_.installStatusItem();
    mouseGestureManager_ = services_.makeTriggerManager();
    mouseGestureManager_->startMonitors();
    restoreBookmarks();
    appsUpdatedObserver_ = services_.notifications.addObserver(
        Notifications::appsUpdated, [this](const Notification&) { refreshStatusMenu(); });
    firstStatusMenuRefresh_ =
        services_.mainQueue.asyncAfter(firstStatusMenuRefresh, [this] { refreshStatusMenu(); });
    services_.mainQueue.async([this] { warmIconCache(); });
    gestureSelectedObserver_ = services_.notifications.addObserver(
        Notifications::gestureSelected, [this](const Notification&) { updateWakeRegistration(); });
    updateWakeRegistration();
    if (services_.followOutsideSettingChanges) {
        outsideSettingChanges_ = services_.followOutsideSettingChanges(*this);
    }
    handleURLs(std::exchange(pendingURLs_, {}));
}

void AppDelegate::setLaunchOnLogin(bool enabled) {
    if (services_.loginAndWake) {
        services_.loginAndWake->applyLaunchOnLogin(enabled);
    }
}

bool AppDelegate::isLaunchOnLoginEnabled() const {
    return services_.loginAndWake ? services_.loginAndWake->isLaunchOnLoginEnabled()
                                  : services_.defaults.launchOnLogin().value();
}

void AppDelegate::installStatusItem() {
    statusItem_.installStatusItem();
}

void AppDelegate::updateWakeRegistration() {
    if (services_.loginAndWake) {
        services_.loginAndWake->updateWakeRegistration();
    }
}

// Cells configured with a file or folder keep a bookmark under their button's identifier.
void AppDelegate::restoreBookmarks() {
    std::vector<int> identifiers(bookmarkIdentifierCount);
    std::iota(identifiers.begin(), identifiers.end(), 0);
    services_.bookmarks.loadBookmarks(identifiers);
}

// Builds every configured cell's picture once, so the first summoning finds them cached.
void AppDelegate::warmIconCache() {
    services_.images.warmCache();
}

void AppDelegate::applicationShouldHandleReopen() {
    // Before launching has finished there is no launch time, and the request is ignored. The limit
    // itself still counts as too soon: launched at 10.0, a request at 11.0 is dropped and one at
    // 11.5 is answered.
    if (!appLaunchedTime_ || services_.mainQueue.now() - *appLaunchedTime_ <= reopenGracePeriod) {
        return;
    }
    if (services_.defaults.relaunchOpensMenu().value()) {
        statusItem_.openStatusMenu();
    } else {
        openPreferencesWindow();
    }
}

void AppDelegate::openPreferencesWindow() {
    openWindow(prefsWindowController_, AuxiliaryWindow::preferences, this);
}

void AppDelegate::openAboutWindow() {
    // The about window gets no delegate, as neither window callback below has anything to do for
    // it.
    openWindow(aboutWindowController_, AuxiliaryWindow::about, nullptr);
}

void AppDelegate::openAppListWindow() {
    openWindow(appListWindowController_, AuxiliaryWindow::appList, this);
}

void AppDelegate::openWelcomeWindow() {
    openWindow(welcomeWindowController_, AuxiliaryWindow::welcome, this);
}

// The field is the member that keeps this kind's window, so later calls show the same one, and the
// delegate is set only when it is made. If creation fails the field stays empty, and the next call
// tries again.
WindowController* AppDelegate::openWindow(std::unique_ptr<WindowController>& field,
                                          AuxiliaryWindow kind, WindowDelegate* delegate) {
    if (!field) {
        field = services_.makeWindowController(kind, *this);
        if (!field) {
            return nullptr;
        }
        field->window().setDelegate(delegate);
    }
    field->window().showWindow();
    return field.get();
}

WindowController* AppDelegate::windowController(AuxiliaryWindow kind) const {
    switch (kind) {
        case AuxiliaryWindow::preferences:
            return prefsWindowController_.get();
        case AuxiliaryWindow::about:
            return aboutWindowController_.get();
        case AuxiliaryWindow::appList:
            return appListWindowController_.get();
        case AuxiliaryWindow::welcome:
            return welcomeWindowController_.get();
    }
    return nullptr;
}

// Finishing the welcome leads into the preferences.
void AppDelegate::windowWillClose(Window& window) {
    if (isWindowOf(welcomeWindowController_, window)) {
        // Opens the preferences from the main queue, after the closing callback has returned.
        preferencesAfterWelcome_ =
            services_.mainQueue.asyncAfter(0, [this] { openPreferencesWindow(); });
    }
}

void AppDelegate::windowDidBecomeKey(Window& window) {
    if (isWindowOf(prefsWindowController_, window) && services_.installedApps) {
        services_.installedApps->refresh();
    }
}

bool AppDelegate::isWindowOf(const std::unique_ptr<WindowController>& controller,
                             const Window& window) const {
    // Compares addresses, so only the very same window matches; a window that was never opened
    // matches nothing.
    return controller && &controller->window() == &window;
}

void AppDelegate::refreshStatusMenu() {
    // The delay of 0 still goes through the queue, so the menu is not rebuilt while the
    // notification is being delivered.
    statusMenuRebuild_ = services_.mainQueue.asyncAfter(
        0, [this] { statusMenuCells_.rebuildStatusMenu(statusMenu_); });
}

void AppDelegate::handleURLs(const std::vector<std::string>& urls) {
    if (!mouseGestureManager_) {
        // Appending keeps the requests in order of arrival across several calls.
        pendingURLs_.insert(pendingURLs_.end(), urls.begin(), urls.end());
        return;
    }
    for (const auto& url : urls) {
        handleURL(url);
    }
}

void AppDelegate::handleURL(const std::string& url) {
    const auto reading = UrlRequest::read(url);
    if (!reading.request) {
        services_.log.write(LogLevel::error, reading.refusal);
        return;
    }
    if (reading.request->kind == UrlRequest::Kind::show) {
        mouseGestureManager_->triggerBegan(TriggerSource::url, reading.request->displayDistance);
    } else {
        mouseGestureManager_->triggerEnded(reading.request->perform);
    }
}

// A launch counts as the first when the stored version is missing or does not parse as a whole
// number. Settings that already hold the first-launch value are not written again.
void AppDelegate::checkVersion() {
    Defaults& defaults = services_.defaults;
    if (!parseComplete<std::int64_t>(defaults.lastVersion().value())) {
        if (defaults.reticleFlags().value() != firstLaunchReticleFlags) {
            defaults.reticleFlags().setValue(firstLaunchReticleFlags);
        }
        if (defaults.reticleDisplayMinDist().value() != firstLaunchDisplayMinDist) {
            defaults.reticleDisplayMinDist().setValue(firstLaunchDisplayMinDist);
        }
        openWelcomeWindow();
    }
    const std::string& version = services_.conventions.bundleVersion;
    // Stored after the test above, which therefore sees the version left by the previous run. An
    // empty bundle version is stored as unset, so the next launch counts as a first one again.
    defaults.lastVersion().setValue(version.empty() ? std::nullopt
                                                    : std::optional<std::string>(version));
}

}  // namespace waypointer
