/*
 * Owns the parts of the running program from construction until the event loop has ended. Members
 * are built from top to bottom and destroyed from bottom to top, so one that uses another must
 * stand below it. The caller constructs the agent under a live QApplication, calls
 * finishLaunching, and then forwards requests to it on the same object.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "foundation/Subscription.hpp"

namespace waypointer {

// Declarations suffice for the pointers below and spare includers the service headers; the
// destructor must therefore be defined in the source file.
class AppContext;
class AppDelegate;
class CloudConfigSync;
class DesktopSession;

namespace linux_platform {
class DBusDistributedNotifications;
class DBusUserAlerts;
class GioApplicationCatalogue;
class QtApplication;
class QtStatusBar;
class NetworkModuleUpdateFeed;
class DeferredUpdateWindow;
class QtWindowFactory;
class JsonPreferencesStore;
class PreferencesFileMonitor;
class LauncherEntryTree;
class LinuxFileInfo;
class LinuxFileManager;
class LinuxMountTable;
class LinuxProgramStarter;
class LogindWakeNotifications;
class QtMainQueue;
class QtModalAlerts;
class PathBookmarks;
class QtReplaceWindow;
class StderrLog;
class SyncFolderStore;
class ThreadedBackgroundQueue;
class TouchpadInput;
class XdgAutostartEntry;
}  // namespace linux_platform

// The running program: the Linux services, the shared context over them, and the application
// delegate that wires the rest together.
class WaypointerAgent {
public:
    // Lets WaylandSession::Unsupported through when the compositor lacks what the panel needs.
    WaypointerAgent();
    ~WaypointerAgent();

    // To be called before handleURLs, as runOnApplication does.
    void finishLaunching();
    void handleURLs(const QStringList& urls);
    // The user started the program again, without a URL.
    void reopen();

private:
    // Reads the settings through context_, so it must run after that is built.
    void makeConfigSync();
    // Servers can drop key grabs and event selections across a suspend.
    void rearmInputAfterWake();

    std::unique_ptr<linux_platform::StderrLog> log_;
    std::unique_ptr<linux_platform::QtMainQueue> mainQueue_;
    std::unique_ptr<linux_platform::DBusUserAlerts> userAlerts_;
    std::unique_ptr<linux_platform::JsonPreferencesStore> preferences_;
    std::unique_ptr<linux_platform::PreferencesFileMonitor> preferencesMonitor_;
    // Stands below the queue and log it is opened with, and above context_, whose Platform refers
    // to its services.
    std::unique_ptr<DesktopSession> session_;
    std::unique_ptr<linux_platform::LinuxFileInfo> fileInfo_;
    std::unique_ptr<linux_platform::LinuxFileManager> fileManager_;
    std::unique_ptr<linux_platform::PathBookmarks> bookmarks_;
    std::unique_ptr<linux_platform::LinuxMountTable> mountTable_;
    std::unique_ptr<linux_platform::LauncherEntryTree> launcherEntries_;
    std::unique_ptr<linux_platform::GioApplicationCatalogue> catalogue_;
    // Ends before the file manager its work uses.
    std::unique_ptr<linux_platform::ThreadedBackgroundQueue> backgroundQueue_;
    std::unique_ptr<linux_platform::QtReplaceWindow> replaceWindow_;
    std::unique_ptr<linux_platform::QtApplication> application_;
    std::unique_ptr<linux_platform::QtStatusBar> statusBar_;
    std::unique_ptr<linux_platform::QtWindowFactory> windows_;
    std::unique_ptr<linux_platform::NetworkModuleUpdateFeed> updateFeed_;
    std::unique_ptr<linux_platform::DeferredUpdateWindow> updateWindow_;
    std::unique_ptr<linux_platform::TouchpadInput> touchpad_;
    std::unique_ptr<linux_platform::XdgAutostartEntry> autostartEntry_;
    std::unique_ptr<linux_platform::LogindWakeNotifications> wakeNotifications_;
    // Must stay above distributedNotifications_, whose sender check holds a plain pointer to it.
    std::unique_ptr<linux_platform::LinuxProgramStarter> programs_;
    std::unique_ptr<linux_platform::DBusDistributedNotifications> distributedNotifications_;
    // Must stay below the log, session and touchpads its wake callback uses.
    Subscription inputRearming_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<linux_platform::SyncFolderStore> syncFolder_;
    std::unique_ptr<linux_platform::QtModalAlerts> modalAlerts_;
    // Last, because it is built from the context, folder store and modal alerts above; it is
    // destroyed first.
    std::unique_ptr<CloudConfigSync> configSync_;
};

}  // namespace waypointer
