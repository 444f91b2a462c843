/*
 * Starts the main program or the launcher as a detached process and tells, through the bus daemon,
 * which of them runs and who sent a message. Launchers are recognized by process id, which start()
 * records and isLauncherStartedHere() looks up; the main program is recognized by the bus name it
 * owns. Without a daemon interface the bus checks answer false.
 */
#include "shell/LinuxProgramStarter.hpp"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QProcess>

#include "shell/InstanceBus.hpp"
#include "shell/ReplacedInstance.hpp"

namespace waypointer::linux_platform {

namespace {

QString serviceNameOf(Program program) {
    return QString::fromLatin1(program == Program::main ? InstanceBus::serviceName
                                                        : LinuxProgramStarter::launcherServiceName);
}

}  // namespace

LinuxProgramStarter::LinuxProgramStarter(QDBusConnection bus, std::filesystem::path folder,
                                         bool startsReplacements)
    : bus_(std::move(bus)), folder_(std::move(folder)), startsReplacements_(startsReplacements) {}

bool LinuxProgramStarter::isRunning(Program program) const {
    const QDBusConnectionInterface* daemon = bus_.interface();
    return daemon && daemon->isServiceRegistered(serviceNameOf(program)).value();
}

// Returns nothing on success, otherwise the file's path and the reason. Success means the process
// was launched, not that it owns its bus name yet, so isRunning() may still say false right
// afterwards.
std::optional<std::string> LinuxProgramStarter::start(Program program,
                                                      const std::vector<std::string>& arguments) {
    const std::filesystem::path file =
        folder_ / (program == Program::main ? mainProgramFile : launcherFile);
    QProcess process;
    process.setProgram(QString::fromStdString(file.string()));
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process.setArguments(list);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This process may carry the mark itself, and a child would inherit it. Removing it first
    // means that a child has either this process's id or no mark.
    environment.remove(QString::fromLatin1(ReplacedInstance::markVariable));
    // With startsReplacements_ set in process 4242, a new main program gets the mark "4242", while
    // a launcher gets none.
    if (program == Program::main && startsReplacements_) {
        environment.insert(QString::fromLatin1(ReplacedInstance::markVariable),
                           QString::number(::getpid()));
    }
    process.setProcessEnvironment(environment);
    qint64 processId = 0;
    if (!process.startDetached(&processId)) {
        return file.string() + ": " + process.errorString().toStdString();
    }
    if (program == Program::launcher) {
        launcherProcesses_.insert(processId);
    }
    return std::nullopt;
}

bool LinuxProgramStarter::isLauncherStartedHere(const QString& sender) const {
    const QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon || sender.isEmpty()) {
        return false;
    }
    // Asks the daemon which process is behind the connection. A failed query counts as no match.
    const QDBusReply<uint> processId = daemon->servicePid(sender);
    return processId.isValid() && launcherProcesses_.contains(processId.value());
}

bool LinuxProgramStarter::isMainProgram(const QString& sender) const {
    const QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon || sender.isEmpty()) {
        return false;
    }
    // serviceOwner gives a unique connection name such as ":1.42", so `sender` must be in that
    // form; a well-known name would never compare equal.
    const QDBusReply<QString> owner = daemon->serviceOwner(serviceNameOf(Program::main));
    return owner.isValid() && owner.value() == sender;
}

}  // namespace waypointer::linux_platform
