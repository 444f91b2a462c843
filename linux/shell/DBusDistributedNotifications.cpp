/*
 * Sends and receives named messages as D-Bus signals. post and addObserver both form the address
 * with signalFor, so sender and observer agree on it; what arrives goes through receive, which
 * checks the sender and then runs the handlers registered for an equal Signal.
 */
#include "shell/DBusDistributedNotifications.hpp"

namespace waypointer::linux_platform {

DBusDistributedNotifications::DBusDistributedNotifications(QDBusConnection bus, SenderCheck trusted)
    : bus_(std::move(bus)), trusted_(std::move(trusted)) {}

DBusDistributedNotifications::Signal DBusDistributedNotifications::signalFor(
    const std::string& name, const std::string& object) {
    const QString qualified = QString::fromStdString(name);
    const auto lastDot = qualified.lastIndexOf(QLatin1Char('.'));
    QString path = QLatin1Char('/') + QString::fromStdString(object);
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    // Only the last dot splits the name; a name without one would become both interface and
    // member.
    return Signal{path, qualified.left(lastDot), qualified.mid(lastDot + 1)};
}

void DBusDistributedNotifications::post(const std::string& name, const std::string& object) {
    const Signal signal = signalFor(name, object);
    bus_.send(QDBusMessage::createSignal(signal.path, signal.interface, signal.member));
}

// One match rule per signal, kept while the program runs: observers come and go far less
// often than a bus round trip would cost.
Subscription DBusDistributedNotifications::addObserver(const std::string& name,
                                                       const std::string& object,
                                                       std::function<void()> handler) {
    const Signal signal = signalFor(name, object);
    // The empty service name matches signals from any sender, which is why receive has to check
    // it. A failed connect is not recorded, so the next addObserver for that signal tries again;
    // the observer is added either way.
    if (!connected_.contains(signal) &&
        bus_.connect(QString(), signal.path, signal.interface, signal.member, this,
                     SLOT(receive(QDBusMessage)))) {
        connected_.insert(signal);
    }
    return observers_.add(Observer{signal, std::move(handler)});
}

void DBusDistributedNotifications::receive(const QDBusMessage& message) {
    if (!trusted_(message.service())) {
        return;
    }
    const Signal received{message.path(), message.interface(), message.member()};
    observers_.forEach([&](const Observer& observer) {
        // All connected signals share this one slot, so path, interface and member must all match
        // to find the right observers.
        if (observer.signal == received) {
            observer.handler();
        }
    });
}

}  // namespace waypointer::linux_platform
