/*
 * On construction, links the session bus's disconnect signal to a slot that writes one log line,
 * and does nothing more.
 */
#include "shell/DBusSessionWatch.hpp"

#include <QDBusConnection>

namespace waypointer::linux_platform {

// SLOT names the slot by its text, so renaming busDisconnected still compiles but leaves the
// signal without a receiver.
DBusSessionWatch::DBusSessionWatch(Log& log) : log_(log) {
    // libdbus reports a lost connection as this signal, from the connection itself.
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                          QStringLiteral("org.freedesktop.DBus.Local"),
                                          QStringLiteral("Disconnected"), this,
                                          SLOT(busDisconnected()));
}

void DBusSessionWatch::busDisconnected() {
    log_.write(LogLevel::info,
               "waypointer: lost the session bus; URL requests and desktop notifications stop "
               "until Waypointer starts again, the panel keeps working");
}

}  // namespace waypointer::linux_platform
