#include "shell/AppContext.hpp"

#include "apps/ActionExecutor.hpp"
#include "apps/FrontmostAppDetection.hpp"
#include "apps/InstalledApps.hpp"
#include "files/BookmarkManager.hpp"
#include "files/FileUtil.hpp"
#include "files/ReplaceDialog.hpp"
#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/HotKeys.hpp"
#include "icons/BadgeMonitorService.hpp"
#include "icons/ImageManager.hpp"
#include "model/ReticleSpecModel.hpp"
#include "preferences/AppListViewController.hpp"
#include "preferences/ViewController.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "reticle/ReticleWindowController.hpp"
#include "settings/Defaults.hpp"
#include "shell/AboutViewController.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/LoginAndWakeHandling.hpp"
#include "shell/UpdateManager.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {

namespace {

// A null window gives a null controller, which is how a window the platform lacks reaches the
// caller. The controller made here has no content object.
std::unique_ptr<WindowController> windowController(std::unique_ptr<Window> window) {
    return window ? std::make_unique<WindowController>(std::move(window)) : nullptr;
}

}  // namespace

// The services are handed out from this member, not from the argument, so references to them hold
// for the context's whole life.
AppContext::AppContext(Platform platform) : platform_(std::move(platform)) {}

// Defined here because the header only forward-declares most of the held types, and destroying
// them needs the full definitions. Members go in reverse order of declaration: each shared
// instance is declared after the ones it is handed, so it is destroyed before them, and the
// platform goes last. A new member has to keep to that order.
AppContext::~AppContext() = default;

// The arguments of an accessor are evaluated on every call, also when the instance already exists,
// so they must stay cheap and free of side effects beyond first creation.
Defaults& AppContext::defaults() {
    return defaults_.get(platform_.preferences, platform_.mainQueue);
}

ReticleSpecModel& AppContext::reticleSpecModel() {
    return reticleSpecModel_.get(defaults(), platform_.conventions, platform_.log);
}

FrontmostAppDetection& AppContext::frontmostAppDetection() {
    return frontmostAppDetection_.get(platform_.workspace, notifications_, defaults(),
                                      reticleSpecModel(), platform_.conventions);
}

CarbonKeyboardShortcuts& AppContext::hotKeyRegistry() {
    return hotKeyRegistry_.get(platform_.hotKeyService);
}

HotKeys& AppContext::hotKeys() {
    return hotKeys_.get(hotKeyRegistry(), defaults());
}

BadgeMonitorService& AppContext::badgeMonitor() {
    return badgeMonitor_.get(platform_.dockTree);
}

// Brings up the defaults, the spec model and the badge monitor if they do not exist yet. The
// access services are left empty when the platform supplies no badge access check.
ImageManager& AppContext::imageManager() {
    return imageManager_.get(ImageManager::Services{
        platform_.workspace, platform_.fileInfo, defaults(), reticleSpecModel(), notifications_,
        platform_.mainQueue, platform_.log, badgeMonitor(), accessServices(platform_.badgeAccess)});
}

std::optional<AccessibilityAuth::Services> AppContext::accessServices(AccessCheck* check) {
    // Both pointers are dereferenced below, so both are required: a check without permission
    // windows to ask through gives nothing, just as no check does.
    if (!check || !platform_.permissionWindows) {
        return std::nullopt;
    }
    return AccessibilityAuth::Services{platform_.mainQueue, *check, *platform_.permissionWindows,
                                       platform_.application};
}

ActionExecutor& AppContext::actionExecutor() {
    return actionExecutor_.get(platform_.workspace, platform_.mainQueue, defaults(), platform_.log);
}

// The replace dialog has no accessor of its own and is created here. Its holder is declared before
// the file utility's, so the dialog outlives the utility that refers to it.
FileUtil& AppContext::fileUtil() {
    return fileUtil_.get(FileUtil::Services{platform_.fileManager, platform_.backgroundQueue,
                                            platform_.log, platform_.mainQueue, notifications_,
                                            replaceDialog_.get(platform_.replaceWindow),
                                            platform_.userAlerts, platform_.mountTable});
}

BookmarkManager& AppContext::bookmarkManager() {
    return bookmarkManager_.get(platform_.bookmarks, platform_.preferences, defaults(),
                                platform_.mainQueue);
}

InstalledApps& AppContext::installedApps() {
    return installedApps_.get(platform_.applications, platform_.mainQueue);
}

UpdateManager& AppContext::updateManager() {
    return updateManager_.get(UpdateManager::Services{platform_.mainQueue, defaults(),
                                                      platform_.updateFeed, platform_.updateWindow,
                                                      platform_.log, platform_.conventions});
}

LoginAndWakeHandling* AppContext::loginAndWake() {
    const Platform& p = platform_;
    if (!p.loginRegistration || !p.wakeNotifications || !p.distributedNotifications ||
        !p.programs) {
        return nullptr;
    }
    return &loginAndWake_.get(LoginAndWakeHandling::Services{
        p.mainQueue, defaults(), p.application, p.log, p.userAlerts, *p.loginRegistration,
        *p.wakeNotifications, *p.distributedNotifications, *p.programs,
        p.conventions.mainAppIdentifier});
}

AppDelegate::Services AppContext::appDelegateServices() {
    return AppDelegate::Services{
        platform_.mainQueue,
        defaults(),
        notifications_,
        bookmarkManager(),
        imageManager(),
        updateManager(),
        platform_.application,
        platform_.log,
        StatusItem::Services{platform_.statusBar, defaults(), platform_.mainQueue},
        StatusMenuCells::Services{platform_.workspace, reticleSpecModel(), actionExecutor(),
                                  platform_.conventions},
        platform_.conventions,
        loginAndWake(),
        &installedApps(),
        [this] { return makeMouseGestureManager(); },
        [this](AuxiliaryWindow kind, PreferencesShell& shell) {
            return makeWindowController(kind, shell);
        },
        [this](PreferencesShell& shell) {
            return std::make_unique<OutsideSettingChanges>(OutsideSettingChanges::Services{
                defaults(), reticleSpecModel(), notifications_, hotKeys(), shell});
        }};
}

std::unique_ptr<AppDelegate> AppContext::makeAppDelegate() {
    return std::make_unique<AppDelegate>(appDelegateServices());
}

// Only the preferences use the shell; the other kinds ignore it. Each call makes a new window and
// controller, so keeping one per kind is left to the caller.
std::unique_ptr<WindowController> AppContext::makeWindowController(AuxiliaryWindow kind,
                                                                   PreferencesShell& shell) {
    WindowFactory& windows = platform_.windows;
    switch (kind) {
        case AuxiliaryWindow::preferences:
            return preferencesWindowController(shell);
        case AuxiliaryWindow::appList:
            return appListWindowController();
        case AuxiliaryWindow::welcome:
            return windowController(windows.welcomeWindow());
        case AuxiliaryWindow::about:
            return aboutWindowController();
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind is not handled above.
    return nullptr;
}

std::unique_ptr<WindowController> AppContext::aboutWindowController() {
    auto window = platform_.windows.aboutWindow();
    if (!window) {
        return nullptr;
    }
    // The content refers to the window object, not to its owner, so moving the unique_ptr below
    // leaves that reference valid. The content has to be made first, because the pointer is null
    // after the move.
    auto content =
        std::make_unique<AboutViewController>(*window, updateManager(), platform_.conventions);
    // Fills the window before anyone else can show it.
    content->viewDidLoad();
    return std::make_unique<WindowController>(std::move(window), std::move(content));
}

std::unique_ptr<WindowController> AppContext::preferencesWindowController(PreferencesShell& shell) {
    auto window = platform_.windows.preferencesWindow();
    if (!window) {
        return nullptr;
    }
    // The content works on the window's own view, so it must not be used once the window is gone.
    // As in the about window, it is made before the window's pointer is moved.
    auto content = makePreferencesViewController(window->view(), shell);
    return std::make_unique<WindowController>(std::move(window), std::move(content));
}

std::unique_ptr<WindowController> AppContext::appListWindowController() {
    auto window = platform_.windows.appListWindow();
    if (!window) {
        return nullptr;
    }
    auto content = makeAppListViewController(window->view());
    return std::make_unique<WindowController>(std::move(window), std::move(content));
}

std::unique_ptr<ViewController> AppContext::makePreferencesViewController(PreferencesView& view,
                                                                          PreferencesShell& shell) {
    return std::make_unique<ViewController>(
        ViewController::Services{
            defaults(), reticleSpecModel(), notifications_, installedApps(), hotKeys(),
            hotKeyRegistry(), shell,
            AppButton::Services{imageManager(), installedApps(), bookmarkManager(),
                                platform_.workspace, platform_.fileInfo, platform_.conventions},
            platform_.summonAction},
        view);
}

std::unique_ptr<AppListViewController> AppContext::makeAppListViewController(AppListView& view) {
    return std::make_unique<AppListViewController>(
        AppListViewController::Services{installedApps(), platform_.workspace, actionExecutor()},
        view);
}

std::unique_ptr<MouseGestureManager> AppContext::makeMouseGestureManager() {
    // Made in a statement of its own, so the shared instances the reticle needs exist before the
    // gesture manager's services are collected. The gesture manager then takes ownership, and the
    // caller holds both through one pointer.
    auto reticleManager = makeReticleManager();
    return std::make_unique<MouseGestureManager>(
        MouseGestureManager::Services{platform_.eventMonitors, platform_.pointer, defaults(),
                                      hotKeyRegistry(), notifications_, platform_.mainQueue,
                                      platform_.touches, accessServices(platform_.touchpadAccess)},
        std::move(reticleManager));
}

std::unique_ptr<ReticleManager> AppContext::makeReticleManager() {
    // Within this function the name hides the windowController helper above. Both pointers stay
    // null unless the branch below fills them.
    std::unique_ptr<ReticleWindowController> windowController;
    std::unique_ptr<ReticleViewController> viewController;
    // The window controller needs the window and the view, so with only one of them neither
    // controller is made.
    if (platform_.reticleWindow && platform_.reticleView) {
        windowController = std::make_unique<ReticleWindowController>(
            ReticleWindowController::Services{defaults(), platform_.mainQueue, imageManager()},
            *platform_.reticleWindow, *platform_.reticleView);
        // Shares the view and the image manager with the window controller above, so both act on
        // the same panel.
        viewController = std::make_unique<ReticleViewController>(
            ReticleButton::Services{defaults(), reticleSpecModel(), notifications_,
                                    frontmostAppDetection(), platform_.workspace,
                                    platform_.fileInfo, fileUtil(), platform_.conventions},
            imageManager(), *platform_.reticleView);
    }
    // Made in either case; without a window the manager receives two null controllers and has to
    // cope with that.
    return std::make_unique<ReticleManager>(
        ReticleManager::Services{defaults(), reticleSpecModel(), notifications_,
                                 platform_.mainQueue, platform_.pointer, platform_.workspace,
                                 platform_.fileInfo, platform_.conventions, frontmostAppDetection(),
                                 hotKeys(), imageManager(), actionExecutor()},
        std::move(windowController), std::move(viewController));
}

}  // namespace waypointer
