#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Menu.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/ScheduledWork.hpp"
#include "platform/Application.hpp"
#include "platform/Conventions.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ReticleView.hpp"
#include "platform/Window.hpp"
#include "preferences/PreferencesShell.hpp"
#include "shell/OutsideSettingChanges.hpp"
#include "shell/StatusItem.hpp"
#include "shell/StatusMenuCells.hpp"
#include "shell/WindowController.hpp"

namespace waypointer {

class BookmarkManager;
class Defaults;
class ImageManager;
class InstalledAppsCatalogue;
class LoginAndWake;
class MouseGestureManager;
class UpdateManager;

// The program's auxiliary windows, each made on first use and then kept.
enum class AuxiliaryWindow { preferences, about, appList, welcome };

// Wires the program together once launching has finished, recognises a first launch, answers
// the user starting the program again, opens the auxiliary windows and keeps the status
// menu's cell items current.
class AppDelegate : public WindowDelegate, public PreferencesShell {
public:
    static constexpr std::int64_t firstLaunchReticleFlags = 0x180000;  // option + command
    static constexpr float firstLaunchDisplayMinDist = 5.0f;
    // Bookmarks 0 to 20 are restored at start.
    static constexpr int bookmarkIdentifierCount = 21;
    // Starting the program can itself ask the running program to reopen: requests this soon
    // after launching are ignored.
    static constexpr double reopenGracePeriod = 1.0;
    // The first rebuild of the status menu's cell items, after launching.
    static constexpr double firstStatusMenuRefresh = 0.1;

    struct Services {
        MainQueue& mainQueue;
        Defaults& defaults;
        NotificationCenter& notifications;
        BookmarkManager& bookmarks;
        ImageManager& images;
        UpdateManager& updates;
        Application& application;
        // Where refused URL requests are written down.
        Log& log;
        StatusItem::Services statusItem;
        StatusMenuCells::Services statusMenuCells;
        const Conventions& conventions;
        // Login registration, launcher and wake handling; absent: nothing to do.
        LoginAndWake* loginAndWake;
        // Renewed when the preferences become the key window; absent: nothing to renew.
        InstalledAppsCatalogue* installedApps;
        // Made once launching has finished.
        std::function<std::unique_ptr<MouseGestureManager>()> makeTriggerManager;
        // Absent when the platform has no such window. The preferences' controller asks the
        // delegate, as the shell, for what belongs to the shell.
        std::function<std::unique_ptr<WindowController>(AuxiliaryWindow, PreferencesShell&)>
            makeWindowController;
        // Made once launching has finished, to carry out settings changed outside the
        // program; absent: they take effect where they are read.
        std::function<std::unique_ptr<OutsideSettingChanges>(PreferencesShell&)>
            followOutsideSettingChanges;
    };

    explicit AppDelegate(Services services);
    ~AppDelegate() override;

    void finishLaunching();
    // URL requests of the program's scheme (UrlRequest), applied in order; a refused one is
    // logged. Requests that arrive before launching has finished are applied once it has.
    void handleURLs(const std::vector<std::string>& urls);
    // The user started the program again while it runs: opens the preferences, or the status
    // menu with `relaunchOpensMenu`; nothing within the first second after launching.
    void applicationShouldHandleReopen();

    void openPreferencesWindow();
    void openAboutWindow();
    void openAppListWindow() override;
    void openWelcomeWindow();

    // Queues a rebuild of the status menu's cell items.
    void refreshStatusMenu();

    // What the preferences ask of the shell.
    void setLaunchOnLogin(bool enabled) override;
    // The registration itself; without the means to register, the stored choice.
    bool isLaunchOnLoginEnabled() const override;
    void installStatusItem() override;
    void updateWakeRegistration() override;

    void windowWillClose(Window& window) override;
    void windowDidBecomeKey(Window& window) override;

    MouseGestureManager* mouseGestureManager() { return mouseGestureManager_.get(); }
    std::optional<double> appLaunchedTime() const { return appLaunchedTime_; }
    Menu& statusMenu() { return statusMenu_; }
    StatusItem& statusItem() { return statusItem_; }
    // Each absent until its window was first opened.
    WindowController* windowController(AuxiliaryWindow kind) const;

private:
    void addMenuItem(std::string title, std::string identifier, std::function<void()> action);
    void checkVersion();
    void handleURL(const std::string& url);
    void warmIconCache();
    void restoreBookmarks();
    bool isWindowOf(const std::unique_ptr<WindowController>& controller,
                    const Window& window) const;
    // Makes the window on first use (the delegate set when asked), then shows it.
    WindowController* openWindow(std::unique_ptr<WindowController>& field, AuxiliaryWindow kind,
                                 WindowDelegate* delegate);

    Services services_;
    StatusMenuCells statusMenuCells_;
    Menu statusMenu_;
    StatusItem statusItem_;
    std::unique_ptr<MouseGestureManager> mouseGestureManager_;
    std::optional<double> appLaunchedTime_;
    std::unique_ptr<WindowController> aboutWindowController_;
    std::unique_ptr<WindowController> prefsWindowController_;
    std::unique_ptr<WindowController> welcomeWindowController_;
    std::unique_ptr<WindowController> appListWindowController_;
    std::vector<std::string> pendingURLs_;
    std::unique_ptr<OutsideSettingChanges> outsideSettingChanges_;
    Subscription appsUpdatedObserver_;
    Subscription gestureSelectedObserver_;
    ScheduledWork firstStatusMenuRefresh_;
    ScheduledWork statusMenuRebuild_;
    ScheduledWork preferencesAfterWelcome_;
};

}  // namespace waypointer
