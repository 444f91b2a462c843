/*
 * Decides whether this process serves requests or passes its own to the process that already does.
 * In the serving process, calls from later starts arrive at the scriptable slots and go on as Qt
 * signals.
 */
#include "shell/DBusSingleInstance.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

#include "shell/InstanceBus.hpp"

namespace waypointer::linux_platform {

DBusSingleInstance::Outcome DBusSingleInstance::claimOrHandOver(const QStringList& urls,
                                                                QString* error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *error = QStringLiteral("no session bus (%1); running without single-instance checks")
                     .arg(bus.lastError().message());
        return Outcome::noBus;
    }
    // Export the object first, so requests that arrive right after the name is ours find it.
    bus.registerObject(InstanceBus::objectPath, this, QDBusConnection::ExportScriptableSlots);
    // Does not queue for the name: if another connection owns it, this returns false and the
    // request is handed over instead.
    if (bus.registerService(InstanceBus::serviceName)) {
        return Outcome::primary;
    }
    bus.unregisterObject(InstanceBus::objectPath);

    // These names must match the scriptable slots below. Two URLs travel as one list argument of
    // HandleURLs, none as Reopen without arguments.
    const QString method = urls.isEmpty() ? QStringLiteral("Reopen") : QStringLiteral("HandleURLs");
    QDBusMessage call = QDBusMessage::createMethodCall(
        InstanceBus::serviceName, InstanceBus::objectPath, InstanceBus::serviceName, method);
    if (!urls.isEmpty()) {
        call << urls;
    }
    // Blocks for up to 10000 ms. A timeout also comes back as an error message and so ends as
    // Outcome::failed.
    const QDBusMessage reply = bus.call(call, QDBus::Block, InstanceBus::handOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = QStringLiteral("the running Waypointer did not take the request: %1")
                     .arg(reply.errorMessage());
        return Outcome::failed;
    }
    return Outcome::handedOver;
}

void DBusSingleInstance::HandleURLs(const QStringList& urls) {
    emit urlsRequested(urls);
}

void DBusSingleInstance::Reopen() {
    emit reopenRequested();
}

}  // namespace waypointer::linux_platform
