/*
 * Passes logind's resume signal on to the registered handlers. The first observeWake() subscribes
 * on the system bus; if that fails, observers are still accepted, but no signal reaches them.
 */
#include "shell/LogindWakeNotifications.hpp"

#include <QDBusError>

namespace waypointer::linux_platform {

LogindWakeNotifications::LogindWakeNotifications(QDBusConnection systemBus, Log& log)
    : bus_(std::move(systemBus)), log_(log) {}

Subscription LogindWakeNotifications::observeWake(std::function<void()> handler) {
    if (!listening_) {
        listen();
    }
    return observers_.add(std::move(handler));
}

// Asked once, when the first observer comes: a program that never needs wakes never touches
// the system bus.
void LogindWakeNotifications::listen() {
    // Set before the attempt, so a failure is logged once and not repeated for each further
    // observer.
    listening_ = true;
    if (!bus_.isConnected()) {
        log_.write(LogLevel::error, "System wakes go unnoticed: no system bus (" +
                                        bus_.lastError().message().toStdString() + ")");
        return;
    }
    if (!bus_.connect(QStringLiteral("org.freedesktop.login1"),
                      QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1.Manager"),
                      QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)))) {
        log_.write(LogLevel::error,
                   "System wakes go unnoticed: " + bus_.lastError().message().toStdString());
    }
}

void LogindWakeNotifications::prepareForSleep(bool starting) {
    // The signal comes with true before a sleep and with false after it, so one sleep and resume
    // runs the handlers once.
    if (starting) {
        return;
    }
    observers_.forEach([](const std::function<void()>& handler) { handler(); });
}

}  // namespace waypointer::linux_platform
