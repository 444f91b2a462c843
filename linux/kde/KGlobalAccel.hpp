#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Plasma's global shortcuts (KGlobalAccel) on the session bus, as the program's actions use
// them: an action is named by [component, action, component's friendly name, action's
// friendly name], and the component's object reports the presses and releases of its actions.
namespace waypointer::linux_platform::kglobalaccel {

// setShortcut's flags: the action works at once; with `noAutoloading` the combination given
// is taken as it is, without it Plasma gives the action the one its configuration kept.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;

// True while global shortcuts are served on the bus: elsewhere they can be started on demand
// (KDE's libraries on another desktop), but that desktop would not heed them.
bool isServed(const QDBusConnection& bus);

// The name KGlobalAccel knows an action of the program by; Plasma's shortcut settings show
// the friendly name under the program's.
QStringList actionId(const QString& component, const QString& action, const QString& friendlyName);

// A call of the KGlobalAccel service's method.
QDBusMessage call(const QString& method, const QVariantList& arguments);

// Subscribes the receiver's slots, which take the component's and the action's name, to the
// presses and releases of the component's actions. The component's object exists once it has
// an action. False, with the reason in `error`, when Plasma or the bus refuses.
bool listen(QDBusConnection& bus, const QString& component, QObject* receiver,
            const char* pressedSlot, const char* releasedSlot, QString& error);

}  // namespace waypointer::linux_platform::kglobalaccel
