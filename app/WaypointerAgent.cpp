#include "WaypointerAgent.hpp"

#include "BuildInfo.hpp"
#include "files/LinuxFileManager.hpp"
#include "files/LinuxMountTable.hpp"
#include "files/PathBookmarks.hpp"
#include "files/QtReplaceWindow.hpp"
#include "foundation/QtMainQueue.hpp"
#include "foundation/StderrLog.hpp"
#include "foundation/ThreadedBackgroundQueue.hpp"
#include "icons/LinuxFileInfo.hpp"
#include "reticle/QtReticleWindow.hpp"
#include "settings/JsonPreferencesStore.hpp"
#include "shell/AppContext.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/DBusUserAlerts.hpp"
#include "workspace/LinuxConventions.hpp"
#include "workspace/LinuxWorkspace.hpp"
#include "x11/QtPointerLocator.hpp"
#include "x11/XInputEventMonitorService.hpp"
#include "x11/XcbConnection.hpp"
#include "x11/XcbHotKeyService.hpp"

namespace waypointer {

using namespace linux_platform;

WaypointerAgent::WaypointerAgent()
    : log_(std::make_unique<StderrLog>()),
      mainQueue_(std::make_unique<QtMainQueue>()),
      preferences_(std::make_unique<JsonPreferencesStore>(JsonPreferencesStore::defaultPath())),
      connection_(std::make_unique<XcbConnection>()),
      eventMonitors_(std::make_unique<XInputEventMonitorService>(*connection_, *log_)),
      pointer_(std::make_unique<QtPointerLocator>()),
      hotKeys_(std::make_unique<XcbHotKeyService>(*connection_, *log_)),
      workspace_(std::make_unique<LinuxWorkspace>(
          *mainQueue_, *log_,
          [connection = connection_.get()] { return connection->lastUserTime(); })),
      fileInfo_(std::make_unique<LinuxFileInfo>()),
      fileManager_(std::make_unique<LinuxFileManager>(LinuxFileManager::defaultJournalFolder())),
      bookmarks_(std::make_unique<PathBookmarks>()),
      userAlerts_(std::make_unique<DBusUserAlerts>(*log_, QDBusConnection::sessionBus())),
      mountTable_(std::make_unique<LinuxMountTable>()),
      backgroundQueue_(std::make_unique<ThreadedBackgroundQueue>(*mainQueue_)),
      reticleWindow_(std::make_unique<QtReticleWindow>()),
      replaceWindow_(std::make_unique<QtReplaceWindow>()) {
    // Before any drop can start a file operation of this run.
    fileManager_->recoverInterruptedOperations(*log_);
    // The panel's native window exists from the start, so the first summoning only maps it.
    reticleWindow_->winId();
    Conventions conventions = linuxConventions();
    conventions.bundleVersion = std::string(BuildInfo::buildNumber);
    context_ = std::make_unique<AppContext>(Platform{
        *mainQueue_, *backgroundQueue_, *preferences_, *eventMonitors_, *pointer_, *hotKeys_,
        *workspace_, *log_, *fileInfo_, *fileManager_, *bookmarks_, *userAlerts_, *mountTable_,
        reticleWindow_.get(), reticleWindow_.get(), replaceWindow_.get(), conventions});
    delegate_ = context_->makeAppDelegate();
}

WaypointerAgent::~WaypointerAgent() = default;

void WaypointerAgent::finishLaunching() {
    delegate_->finishLaunching();
}

void WaypointerAgent::handleURLs(const QStringList& urls) {
    std::vector<std::string> texts;
    for (const QString& url : urls) {
        texts.push_back(url.toStdString());
    }
    delegate_->handleURLs(texts);
}

}  // namespace waypointer
