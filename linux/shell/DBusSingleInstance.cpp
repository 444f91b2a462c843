/*
 * Claims a bus name for this process or passes the request to whoever owns it, and works to regain
 * the name after the connection is lost. claimOrHandOver tries serve first and makes a remote call
 * only when that fails. The Disconnected signal that serve subscribes to starts a timer loop, in
 * which reconnect replaces bus_ and either serves again or schedules a longer wait. Calls arriving
 * from other processes are re-emitted as Qt signals, so the work itself is done by whatever is
 * connected to them.
 */
#include "shell/DBusSingleInstance.hpp"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <algorithm>

#include "shell/InstanceBus.hpp"

namespace waypointer::linux_platform {

namespace {

QString connectionName(int generation) {
    return QStringLiteral("waypointer-instance-%1").arg(generation);
}

}  // namespace

DBusSingleInstance::DBusSingleInstance(Log& log, QString busAddress)
    : log_(log), busAddress_(std::move(busAddress)), bus_(connect()) {
    // Single shot, because each failed attempt schedules the next one with its own wait.
    reconnectTimer_.setSingleShot(true);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, this, &DBusSingleInstance::reconnect);
}

DBusSingleInstance::~DBusSingleInstance() {
    dropConnection();
}

QDBusConnection DBusSingleInstance::connect() {
    if (busAddress_.isEmpty()) {
        // libdbus keeps the session bus's address it found first, so a new connection goes to
        // the same address as the shared one.
        return generation_ == 0 ? QDBusConnection::sessionBus()
                                : QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                connectionName(generation_));
    }
    return QDBusConnection::connectToBus(busAddress_, connectionName(generation_));
}

// Finds the connection's name through generation_, so it must run before that number is raised.
void DBusSingleInstance::dropConnection() {
    if (bus_.isConnected()) {
        bus_.unregisterObject(InstanceBus::objectPath);
        bus_.unregisterService(InstanceBus::serviceName);
    }
    // The shared session bus (generation 0 without an address) stays open, since other code in the
    // process may be using the same connection.
    if (generation_ > 0 || !busAddress_.isEmpty()) {
        QDBusConnection::disconnectFromBus(connectionName(generation_));
    }
}

// Export the object first, so requests that arrive right after the name is ours find it; and
// hear of the connection's end, which libdbus reports as a signal from the connection itself.
bool DBusSingleInstance::serve() {
    // Exporting only scriptable slots lets callers reach HandleURLs and Reopen, but not
    // busDisconnected.
    bus_.registerObject(InstanceBus::objectPath, this, QDBusConnection::ExportScriptableSlots);
    if (!bus_.registerService(InstanceBus::serviceName)) {
        bus_.unregisterObject(InstanceBus::objectPath);
        return false;
    }
    bus_.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                 QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                 SLOT(busDisconnected()));
    return true;
}

DBusSingleInstance::Outcome DBusSingleInstance::claimOrHandOver(const QStringList& urls,
                                                                QString* error) {
    if (!bus_.isConnected()) {
        *error = QStringLiteral("no session bus (%1); running without single-instance checks")
                     .arg(bus_.lastError().message());
        return Outcome::noBus;
    }
    if (serve()) {
        return Outcome::primary;
    }

    const QString method = urls.isEmpty() ? QStringLiteral("Reopen") : QStringLiteral("HandleURLs");
    QDBusMessage call = QDBusMessage::createMethodCall(
        InstanceBus::serviceName, InstanceBus::objectPath, InstanceBus::serviceName, method);
    if (!urls.isEmpty()) {
        call << urls;
    }
    // Blocks this start for at most 10000 ms; a timeout also comes back as an error message and so
    // ends as failed.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, InstanceBus::handOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = QStringLiteral("the running Waypointer did not take the request: %1")
                     .arg(reply.errorMessage());
        return Outcome::failed;
    }
    return Outcome::handedOver;
}

void DBusSingleInstance::busDisconnected() {
    log_.write(LogLevel::info,
               "waypointer: lost the session bus; desktop notifications stop, URL requests "
               "reach Waypointer again once a session bus is back at the same address, the "
               "panel keeps working");
    failedAttempts_ = 0;
    scheduleReconnect();
}

void DBusSingleInstance::scheduleReconnect() {
    // Waits run 100, 200, 400, 800, 1600 and then 2000 ms, where 3200 is cut to the longest. The
    // exponent stops at 16 because failedAttempts_ keeps growing while no bus answers, and an
    // unbounded shift would overflow.
    const auto delay =
        std::min(firstReconnectDelay * (1 << std::min(failedAttempts_, 16)), longestReconnectDelay);
    reconnectTimer_.start(delay);
}

void DBusSingleInstance::reconnect() {
    // The old connection goes first, while generation_ still names it; the new number then gives
    // connect a name not used before.
    dropConnection();
    ++generation_;
    bus_ = connect();
    if (bus_.isConnected() && serve()) {
        log_.write(LogLevel::info,
                   "waypointer: the session bus is back; URL requests reach Waypointer again");
        return;
    }
    // No bus yet, or another process owns the name there: try again later.
    ++failedAttempts_;
    scheduleReconnect();
}

void DBusSingleInstance::HandleURLs(const QStringList& urls) {
    emit urlsRequested(urls);
}

void DBusSingleInstance::Reopen() {
    emit reopenRequested();
}

}  // namespace waypointer::linux_platform
