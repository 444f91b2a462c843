#pragma once

#include <memory>

#include "access/AccessibilityAuth.hpp"
#include "foundation/NotificationCenter.hpp"
#include "settings/LazyInstance.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/Platform.hpp"

namespace waypointer {

class ActionExecutor;
class AppListView;
class AppListViewController;
class BadgeMonitorService;
class BookmarkManager;
class CarbonKeyboardShortcuts;
class Defaults;
class FileUtil;
class FrontmostAppDetection;
class HotKeys;
class ImageManager;
class InstalledApps;
class LoginAndWakeHandling;
class MouseGestureManager;
class PreferencesShell;
class PreferencesView;
class ReplaceDialog;
class ReticleManager;
class ReticleSpecModel;
class UpdateManager;
class ViewController;

// The composition point: the process-wide shared instances, each created on first use and kept
// until the context ends (first uses never race: everything runs on the main thread), and the
// objects made for one owner, each handed what it uses. The composition root makes one
// context; each test makes a fresh one.
class AppContext {
public:
    explicit AppContext(Platform platform);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Platform& platform() { return platform_; }
    NotificationCenter& notifications() { return notifications_; }
    Defaults& defaults();
    ReticleSpecModel& reticleSpecModel();
    FrontmostAppDetection& frontmostAppDetection();
    CarbonKeyboardShortcuts& hotKeyRegistry();
    HotKeys& hotKeys();
    BadgeMonitorService& badgeMonitor();
    ImageManager& imageManager();
    ActionExecutor& actionExecutor();
    FileUtil& fileUtil();
    BookmarkManager& bookmarkManager();
    InstalledApps& installedApps();
    UpdateManager& updateManager();
    // Absent when the platform cannot register the program at login or relaunch it.
    LoginAndWakeHandling* loginAndWake();

    // What the application delegate is handed; a test may replace parts before making one.
    AppDelegate::Services appDelegateServices();
    std::unique_ptr<AppDelegate> makeAppDelegate();
    // Absent when the platform has no such window. The preferences ask `shell` for what
    // belongs to the application shell.
    std::unique_ptr<WindowController> makeWindowController(AuxiliaryWindow kind,
                                                           PreferencesShell& shell);
    std::unique_ptr<MouseGestureManager> makeMouseGestureManager();
    // With the reticle's window and view controllers when the platform has a window for it.
    std::unique_ptr<ReticleManager> makeReticleManager();
    // The preferences window's controller over its view; it lives as long as the window.
    std::unique_ptr<ViewController> makePreferencesViewController(PreferencesView& view,
                                                                  PreferencesShell& shell);
    std::unique_ptr<AppListViewController> makeAppListViewController(AppListView& view);

private:
    // What asks for the access `check` stands for; absent when no access is needed.
    std::optional<AccessibilityAuth::Services> accessServices(AccessCheck* check);
    std::unique_ptr<WindowController> aboutWindowController();
    std::unique_ptr<WindowController> preferencesWindowController(PreferencesShell& shell);
    std::unique_ptr<WindowController> appListWindowController();

    Platform platform_;
    NotificationCenter notifications_;
    LazyInstance<Defaults> defaults_;
    LazyInstance<ReticleSpecModel> reticleSpecModel_;
    LazyInstance<FrontmostAppDetection> frontmostAppDetection_;
    LazyInstance<CarbonKeyboardShortcuts> hotKeyRegistry_;
    LazyInstance<HotKeys> hotKeys_;
    // Declared before the image manager, whose badge manager it outlives.
    LazyInstance<BadgeMonitorService> badgeMonitor_;
    LazyInstance<ImageManager> imageManager_;
    LazyInstance<ActionExecutor> actionExecutor_;
    LazyInstance<ReplaceDialog> replaceDialog_;
    LazyInstance<FileUtil> fileUtil_;
    LazyInstance<BookmarkManager> bookmarkManager_;
    LazyInstance<InstalledApps> installedApps_;
    LazyInstance<UpdateManager> updateManager_;
    LazyInstance<LoginAndWakeHandling> loginAndWake_;
};

}  // namespace waypointer
