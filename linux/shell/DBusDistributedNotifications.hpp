#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <compare>
#include <functional>
#include <set>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/DistributedNotifications.hpp"

namespace waypointer::linux_platform {

// Messages between the user's programs as signals on the session bus. A message named
// "<identifier>.<member>" with an object travels as the signal <member> of the interface
// <identifier>, sent from the object path formed of the object ("/" and its dots as slashes):
// "com.quillbyte.Waypointer.pong" with the object "com.quillbyte.Waypointer" is the signal
// com.quillbyte.Waypointer.pong on /com/quillbyte/Waypointer. Any program on the bus can send
// a signal: each is delivered only when `trusted` accepts its sender's unique bus name.
class DBusDistributedNotifications : public QObject, public DistributedNotifications {
    Q_OBJECT

public:
    using SenderCheck = std::function<bool(const QString& sender)>;

    DBusDistributedNotifications(QDBusConnection bus, SenderCheck trusted);

    void post(const std::string& name, const std::string& object) override;
    Subscription addObserver(const std::string& name, const std::string& object,
                             std::function<void()> handler) override;

private slots:
    void receive(const QDBusMessage& message);

private:
    struct Signal {
        QString path;
        QString interface;
        QString member;
        std::weak_ordering operator<=>(const Signal&) const = default;
    };
    struct Observer {
        Signal signal;
        std::function<void()> handler;
    };

    static Signal signalFor(const std::string& name, const std::string& object);

    QDBusConnection bus_;
    SenderCheck trusted_;
    std::set<Signal> connected_;
    ObserverList<Observer> observers_;
};

}  // namespace waypointer::linux_platform
