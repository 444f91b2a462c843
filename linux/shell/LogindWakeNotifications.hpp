#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

#include "foundation/ObserverList.hpp"
#include "platform/Log.hpp"
#include "platform/WakeNotifications.hpp"

namespace waypointer::linux_platform {

// The system waking, as logind tells it on the system bus: PrepareForSleep(false) after each
// resume. Only the owner of logind's name is heard. Without a system bus there are no wakes,
// which the log is told once.
class LogindWakeNotifications : public QObject, public WakeNotifications {
    Q_OBJECT

public:
    LogindWakeNotifications(QDBusConnection systemBus, Log& log);

    Subscription observeWake(std::function<void()> handler) override;

private slots:
    void prepareForSleep(bool starting);

private:
    void listen();

    QDBusConnection bus_;
    Log& log_;
    bool listening_ = false;
    ObserverList<std::function<void()>> observers_;
};

}  // namespace waypointer::linux_platform
