/*
 * Builds the services of the running program, gathers them into a Platform and hands that to an
 * AppContext, from which the settings and the application delegate come. The constructor only
 * prepares the delegate and the settings sync; finishLaunching sets both going, and later URL and
 * reopen requests pass straight through to the delegate. Waking from sleep takes a separate path:
 * a callback registered here renews the session's input and the touchpads without involving the
 * delegate.
 */
#include "WaypointerAgent.hpp"

#include <QCoreApplication>

#include "BuildInfo.hpp"
#include "DesktopSession.hpp"
#include "files/LinuxFileManager.hpp"
#include "files/LinuxMountTable.hpp"
#include "files/PathBookmarks.hpp"
#include "files/QtReplaceWindow.hpp"
#include "foundation/QtMainQueue.hpp"
#include "foundation/StderrLog.hpp"
#include "foundation/ThreadedBackgroundQueue.hpp"
#include "icons/LauncherEntryTree.hpp"
#include "icons/LinuxFileInfo.hpp"
#include "model/ReticleSpecModel.hpp"
#include "settings/CloudConfigSync.hpp"
#include "settings/Defaults.hpp"
#include "settings/JsonPreferencesStore.hpp"
#include "settings/PreferencesFileMonitor.hpp"
#include "settings/SyncFolderStore.hpp"
#include "shell/AppContext.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/DBusDistributedNotifications.hpp"
#include "shell/DBusUserAlerts.hpp"
#include "shell/DeferredUpdateWindow.hpp"
#include "shell/InstanceBus.hpp"
#include "shell/LinuxProgramStarter.hpp"
#include "shell/LogindWakeNotifications.hpp"
#include "shell/NetworkModuleUpdateFeed.hpp"
#include "shell/QtApplication.hpp"
#include "shell/QtModalAlerts.hpp"
#include "shell/QtStatusBar.hpp"
#include "shell/QtWindowFactory.hpp"
#include "shell/XdgAutostartEntry.hpp"
#include "touchpad/TouchpadInput.hpp"
#include "workspace/GioApplicationCatalogue.hpp"
#include "workspace/LinuxConventions.hpp"

namespace waypointer {

using namespace linux_platform;

// A QApplication must exist by now, since the paths given to the autostart entry and the program
// starter are read from it. Initialisers run in the order the header declares the members, so
// moving a member there changes what is ready when. If opening the session throws
// WaylandSession::Unsupported, the members built so far are destroyed, no agent exists, and
// runOnApplication reports the text and returns 1.
WaypointerAgent::WaypointerAgent()
    : log_(std::make_unique<StderrLog>()),
      mainQueue_(std::make_unique<QtMainQueue>()),
      userAlerts_(std::make_unique<DBusUserAlerts>(*log_, QDBusConnection::sessionBus())),
      preferences_(std::make_unique<JsonPreferencesStore>(JsonPreferencesStore::defaultPath(),
                                                          *userAlerts_)),
      preferencesMonitor_(std::make_unique<PreferencesFileMonitor>(*preferences_)),
      session_(DesktopSession::open(*mainQueue_, *log_)),
      fileInfo_(std::make_unique<LinuxFileInfo>()),
      fileManager_(std::make_unique<LinuxFileManager>(LinuxFileManager::defaultJournalFolder())),
      bookmarks_(std::make_unique<PathBookmarks>()),
      mountTable_(std::make_unique<LinuxMountTable>()),
      launcherEntries_(std::make_unique<LauncherEntryTree>(QDBusConnection::sessionBus())),
      catalogue_(std::make_unique<GioApplicationCatalogue>()),
      backgroundQueue_(std::make_unique<ThreadedBackgroundQueue>(*mainQueue_)),
      replaceWindow_(std::make_unique<QtReplaceWindow>()),
      application_(std::make_unique<QtApplication>()),
      statusBar_(std::make_unique<QtStatusBar>(*log_)),
      windows_(std::make_unique<QtWindowFactory>()),
      updateFeed_(std::make_unique<NetworkModuleUpdateFeed>()),
      updateWindow_(std::make_unique<DeferredUpdateWindow>()),
      touchpad_(std::make_unique<TouchpadInput>(*log_)),
      autostartEntry_(std::make_unique<XdgAutostartEntry>(
          XdgAutostartEntry::defaultEntry(),
          QCoreApplication::applicationFilePath().toStdString())),
      wakeNotifications_(
          std::make_unique<LogindWakeNotifications>(QDBusConnection::systemBus(), *log_)),
      programs_(std::make_unique<LinuxProgramStarter>(
          QDBusConnection::sessionBus(), QCoreApplication::applicationDirPath().toStdString(),
          true)),
      // Only the launcher this program started may make it quit with its pong.
      distributedNotifications_(std::make_unique<DBusDistributedNotifications>(
          QDBusConnection::sessionBus(), [programs = programs_.get()](const QString& sender) {
              // The captured pointer stays valid because programs_ is declared before
              // distributedNotifications_ and so is destroyed after it.
              return programs->isLauncherStartedHere(sender);
          })) {
    // Before any drop can start a file operation of this run.
    fileManager_->recoverInterruptedOperations(*log_, *userAlerts_);
    Conventions conventions = linuxConventions();
    conventions.bundleVersion = std::string(BuildInfo::buildNumber);
    conventions.bundleShortVersion = std::string(BuildInfo::version);
    conventions.humanReadableCopyright = std::string(BuildInfo::copyright);
    conventions.website = std::string(BuildInfo::website);
    conventions.updateFeedURL = std::string(BuildInfo::updateFeedURL);
    // The launcher's main passes the same constant to its LauncherDelegate, so both programs know
    // the main program by one name.
    conventions.mainAppIdentifier = InstanceBus::serviceName;
    // These values are matched by position, so a service added to Platform must be added at the
    // same place here.
    Platform platform{*mainQueue_,
                      *backgroundQueue_,
                      *preferences_,
                      session_->eventMonitors(),
                      session_->pointer(),
                      session_->hotKeys(),
                      session_->workspace(),
                      *log_,
                      *fileInfo_,
                      *fileManager_,
                      *bookmarks_,
                      *userAlerts_,
                      *mountTable_,
                      *catalogue_,
                      *application_,
                      *statusBar_,
                      *windows_,
                      *updateFeed_,
                      *updateWindow_,
                      &session_->reticleWindow(),
                      &session_->reticleView(),
                      replaceWindow_.get(),
                      conventions,
                      launcherEntries_.get()};
    // The remaining services are set by name, and before AppContext is constructed from platform
    // below.
    platform.touchpadAccess = &touchpad_->access();
    platform.permissionWindows = &touchpad_->permissionWindows();
    platform.touches = &touchpad_->touches();
    platform.loginRegistration = autostartEntry_.get();
    platform.wakeNotifications = wakeNotifications_.get();
    platform.distributedNotifications = distributedNotifications_.get();
    platform.programs = programs_.get();
    // Null on X11 and under sway; on Wayland it is set only where Plasma's global shortcuts are
    // served. The session decides this in its constructor, so the answer is already final here.
    platform.summonAction = session_->summonAction();
    context_ = std::make_unique<AppContext>(platform);
    // Needs the context, which owns access to the settings, and comes before finishLaunching. A
    // WaylandSession that can bind triggers applies the current modifier set now and observes
    // later changes, so a set first written during launch still reaches it.
    session_->settingsReady(context_->defaults(), *userAlerts_);
    delegate_ = context_->makeAppDelegate();
    rearmInputAfterWake();
    makeConfigSync();
}

// Defined here, where the headers included above complete the types that the header only declares;
// unique_ptr cannot delete an incomplete type.
WaypointerAgent::~WaypointerAgent() = default;

// The folder is read from the settings once, at start.
void WaypointerAgent::makeConfigSync() {
    // A missing value and an empty string both select the default folder: unset or "" gives
    // defaultFolder(), while "/srv/sync" gives that path.
    const auto& folder = context_->defaults().syncFolder().value();
    syncFolder_ = std::make_unique<SyncFolderStore>(folder && !folder->empty()
                                                        ? std::filesystem::path(*folder)
                                                        : SyncFolderStore::defaultFolder(),
                                                    *log_, *userAlerts_);
    modalAlerts_ = std::make_unique<QtModalAlerts>();
    // The clock is passed as a function, so the sync reads the time whenever it asks instead of
    // keeping the time of construction. Construction alone does not begin the sync;
    // finishLaunching calls start().
    configSync_ = std::make_unique<CloudConfigSync>(CloudConfigSync::Services{
        context_->defaults(), context_->reticleSpecModel(), context_->notifications(), *syncFolder_,
        *modalAlerts_, *userAlerts_, *log_, context_->platform().conventions,
        [] { return std::chrono::system_clock::now(); }});
}

void WaypointerAgent::rearmInputAfterWake() {
    // The callback reaches log_, session_ and touchpad_ through this. The subscription is stored
    // in inputRearming_, declared after all three and therefore destroyed before them. On Wayland
    // rearmInput does nothing, but the touchpads are reopened in either kind of session.
    inputRearming_ = wakeNotifications_->observeWake([this] {
        log_->write(LogLevel::info,
                    "Woke from sleep: hot keys, input events and touchpads renewed");
        session_->rearmInput();
        touchpad_->touches().reopenDevices();
    });
}

// Called once, after runOnApplication has connected the single-instance signals and before it
// passes on the URLs of this start. The delegate finishes launching before the sync starts.
void WaypointerAgent::finishLaunching() {
    delegate_->finishLaunching();
    configSync_->start();
}

// Serves both the URLs this start was given and those other starts hand over later. A start
// without URLs still reaches the delegate, with an empty list. The texts are converted to UTF-8 in
// their original order.
void WaypointerAgent::handleURLs(const QStringList& urls) {
    std::vector<std::string> texts;
    for (const QString& url : urls) {
        texts.push_back(url.toStdString());
    }
    delegate_->handleURLs(texts);
}

void WaypointerAgent::reopen() {
    delegate_->applicationShouldHandleReopen();
}

}  // namespace waypointer
