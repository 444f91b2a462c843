#include "kde/KGlobalAccel.hpp"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace waypointer::linux_platform::kglobalaccel {

namespace {

const QString service = QStringLiteral("org.kde.kglobalaccel");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
// How Plasma's shortcut settings name the program while its actions are there.
const QString componentFriendlyName = QStringLiteral("Waypointer");

}  // namespace

bool isServed(const QDBusConnection& bus) {
    const QDBusConnectionInterface* daemon = bus.interface();
    return daemon && daemon->isServiceRegistered(service).value();
}

QStringList actionId(const QString& component, const QString& action, const QString& friendlyName) {
    return {component, action, componentFriendlyName, friendlyName};
}

QDBusMessage call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), method);
    message.setArguments(arguments);
    return message;
}

bool listen(QDBusConnection& bus, const QString& component, QObject* receiver,
            const char* pressedSlot, const char* releasedSlot, QString& error) {
    const QDBusReply<QDBusObjectPath> object =
        bus.call(call(QStringLiteral("getComponent"), {component}));
    if (!object.isValid()) {
        error = object.error().message();
        return false;
    }
    const QString path = object.value().path();
    if (bus.connect(service, path, componentInterface, QStringLiteral("globalShortcutPressed"),
                    receiver, pressedSlot) &&
        bus.connect(service, path, componentInterface, QStringLiteral("globalShortcutReleased"),
                    receiver, releasedSlot)) {
        return true;
    }
    error = bus.lastError().message();
    return false;
}

}  // namespace waypointer::linux_platform::kglobalaccel
