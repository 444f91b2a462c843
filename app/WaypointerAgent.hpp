#pragma once

#include <QStringList>
#include <memory>

#include "preferences/PreferencesShell.hpp"

namespace waypointer {

class AppContext;
class AppDelegate;
class AppListViewController;
class ViewController;

namespace linux_platform {
class DBusUserAlerts;
class GioApplicationCatalogue;
class JsonPreferencesStore;
class LinuxFileInfo;
class LinuxFileManager;
class LinuxMountTable;
class LinuxWorkspace;
class QtMainQueue;
class PathBookmarks;
class QtAppListWindow;
class QtPreferencesWindow;
class QtPointerLocator;
class QtReplaceWindow;
class QtReticleWindow;
class StderrLog;
class ThreadedBackgroundQueue;
class XcbConnection;
class XcbHotKeyService;
class XInputEventMonitorService;
}  // namespace linux_platform

// The running program: the Linux services, the shared context over them, and the application
// delegate that wires the rest together.
class WaypointerAgent : private PreferencesShell {
public:
    WaypointerAgent();
    ~WaypointerAgent() override;

    void finishLaunching();
    void handleURLs(const QStringList& urls);
    // Opens the preferences window, made on first use and kept.
    void openPreferencesWindow();

private:
    void openAppListWindow() override;
    // The login registration, the wake registration and the tray item belong to the
    // application shell; until it has them, their settings are only stored.
    void setLaunchOnLogin(bool) override {}
    void installStatusItem() override {}
    void updateWakeRegistration() override {}

    std::unique_ptr<linux_platform::StderrLog> log_;
    std::unique_ptr<linux_platform::QtMainQueue> mainQueue_;
    std::unique_ptr<linux_platform::JsonPreferencesStore> preferences_;
    std::unique_ptr<linux_platform::XcbConnection> connection_;
    std::unique_ptr<linux_platform::XInputEventMonitorService> eventMonitors_;
    std::unique_ptr<linux_platform::QtPointerLocator> pointer_;
    std::unique_ptr<linux_platform::XcbHotKeyService> hotKeys_;
    std::unique_ptr<linux_platform::LinuxWorkspace> workspace_;
    std::unique_ptr<linux_platform::LinuxFileInfo> fileInfo_;
    std::unique_ptr<linux_platform::LinuxFileManager> fileManager_;
    std::unique_ptr<linux_platform::PathBookmarks> bookmarks_;
    std::unique_ptr<linux_platform::DBusUserAlerts> userAlerts_;
    std::unique_ptr<linux_platform::LinuxMountTable> mountTable_;
    std::unique_ptr<linux_platform::GioApplicationCatalogue> catalogue_;
    // Ends before the file manager its work uses.
    std::unique_ptr<linux_platform::ThreadedBackgroundQueue> backgroundQueue_;
    std::unique_ptr<linux_platform::QtReticleWindow> reticleWindow_;
    std::unique_ptr<linux_platform::QtReplaceWindow> replaceWindow_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<AppDelegate> delegate_;
    // Each window goes before the context its controller draws on, and the controller before
    // its window.
    std::unique_ptr<linux_platform::QtPreferencesWindow> preferencesWindow_;
    std::unique_ptr<ViewController> preferencesController_;
    std::unique_ptr<linux_platform::QtAppListWindow> appListWindow_;
    std::unique_ptr<AppListViewController> appListController_;
};

}  // namespace waypointer
