#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/QtMainQueue.hpp"
#include "foundation/StderrLog.hpp"
#include "launcher/LauncherDelegate.hpp"
#include "shell/DBusDistributedNotifications.hpp"
#include "shell/InstanceBus.hpp"
#include "shell/LinuxProgramStarter.hpp"
#include "shell/QtApplication.hpp"

using namespace waypointer;
using namespace waypointer::linux_platform;

// The launcher: started at login or by the main program to relaunch it. No window and no
// display; it needs only the session bus.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("waypointer-launcher"));
    StderrLog log;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The main program asks a launcher to quit only when this name shows one runs.
    if (!bus.isConnected()) {
        log.write(LogLevel::error, "No session bus: " + bus.lastError().message().toStdString());
    } else if (!bus.registerService(
                   QString::fromLatin1(LinuxProgramStarter::launcherServiceName))) {
        log.write(LogLevel::info,
                  "Another launcher runs: " + bus.lastError().message().toStdString());
    }
    QtMainQueue mainQueue;
    QtApplication quitting;
    LinuxProgramStarter programs(
        bus, std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()), false);
    // Only the running main program may ask the launcher to quit.
    DBusDistributedNotifications notifications(
        bus, [&programs](const QString& sender) { return programs.isMainProgram(sender); });
    LauncherDelegate launcher(LauncherDelegate::Services{mainQueue, notifications, programs,
                                                         quitting, log, InstanceBus::serviceName});
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments()) {
        arguments.push_back(argument.toStdString());
    }
    launcher.applicationDidFinishLaunching(arguments);
    return QCoreApplication::exec();
}
