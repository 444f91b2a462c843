#include "kde/KGlobalAccelHotKeyService.hpp"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QKeySequence>
#include <string>

#include "kde/KGlobalAccel.hpp"
#include "kde/QtKeyCombination.hpp"

namespace waypointer::linux_platform {

namespace {

// Portable text is not translated, so the log reads the same in every locale: 0x18000057 becomes
// "Meta+Alt+W".
std::string combinationName(int combination) {
    return QKeySequence(combination).toString(QKeySequence::PortableText).toStdString();
}

// Only what this service makes carries the prefix: the program's other actions keep the
// combinations their users gave them.
const QString hotKeyPrefix = QStringLiteral("hotkey-");

}  // namespace

KGlobalAccelHotKeyService::KGlobalAccelHotKeyService(QDBusConnection bus, Log& log,
                                                     QString component)
    : bus_(std::move(bus)), log_(log), component_(std::move(component)) {
    // Has to come before the first registration: it removes by prefix alone, so run later it would
    // take this run's own hot keys away too.
    dropLeftovers();
}

KGlobalAccelHotKeyService::~KGlobalAccelHotKeyService() {
    for (const Registration& registration : registrations_.all()) {
        unregisterAction(actionName(registration.id));
    }
}

bool KGlobalAccelHotKeyService::registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers,
                                               HotKeyId id) {
    const auto combination = qtKeyCombination(keyCode, carbonModifiers);
    if (!combination) {
        log_.write(LogLevel::error, "Hot key " + std::to_string(keyCode) + " with modifiers " +
                                        std::to_string(carbonModifiers) +
                                        " refused: Plasma has no key code for it");
        return false;
    }
    // Asked before assign, which ends a failed attempt by unregistering the action named after the
    // id; for an id already in use that would remove the working hot key.
    if (registrations_.isTaken(id, *combination)) {
        return false;
    }
    const Registration registration{id, *combination};
    if (!assign(registration)) {
        return false;
    }
    registrations_.add(registration);
    return true;
}

void KGlobalAccelHotKeyService::unregisterHotKey(HotKeyId id) {
    // An id that was not registered sends nothing over the bus.
    if (registrations_.remove(id)) {
        unregisterAction(actionName(id));
    }
}

void KGlobalAccelHotKeyService::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void KGlobalAccelHotKeyService::shortcutPressed(const QString& component, const QString& action) {
    report(component, action, true);
}

void KGlobalAccelHotKeyService::shortcutReleased(const QString& component, const QString& action) {
    report(component, action, false);
}

// Signature 7 and id 3 give "hotkey-7-3". The same id must give the same name each time, since
// removal and report both rebuild it instead of storing it.
QString KGlobalAccelHotKeyService::actionName(HotKeyId id) {
    return hotKeyPrefix + QStringLiteral("%1-%2").arg(id.signature).arg(id.id);
}

QStringList KGlobalAccelHotKeyService::actionId(const Registration& registration) const {
    const QString combination =
        QKeySequence(registration.combination).toString(QKeySequence::NativeText);
    return kglobalaccel::actionId(component_, actionName(registration.id),
                                  QStringLiteral("Shortcut %1").arg(combination));
}

// The action is made and its reports heard before it gets its combination, so no press goes
// unheard. Plasma answers with the combination it gave: none when another action holds it.
// An action left without one is removed again.
bool KGlobalAccelHotKeyService::assign(const Registration& registration) {
    const QString name = actionName(registration.id);
    const QStringList action = actionId(registration);
    const QDBusMessage made = bus_.call(kglobalaccel::call(QStringLiteral("doRegister"), {action}));
    if (made.type() == QDBusMessage::ErrorMessage) {
        log_.write(LogLevel::error,
                   "Plasma refused a hot key: " + made.errorMessage().toStdString());
        return false;
    }
    if (!listen()) {
        unregisterAction(name);
        return false;
    }
    const QList<int> keys{registration.combination};
    const QDBusReply<QList<int>> assigned = bus_.call(kglobalaccel::call(
        QStringLiteral("setShortcut"), {action, QVariant::fromValue(keys),
                                        kglobalaccel::setPresent | kglobalaccel::noAutoloading}));
    if (assigned.isValid() && assigned.value() == keys) {
        return true;
    }
    const std::string combination = combinationName(registration.combination);
    // The panel's arrow keys are asked for at every summoning, and Plasma's own shortcuts
    // hold some of them: a held combination is told once.
    if (!assigned.isValid()) {
        log_.write(LogLevel::error, "Plasma refused " + combination + " as a hot key: " +
                                        assigned.error().message().toStdString());
    } else if (toldHeld_.insert(registration.combination).second) {
        log_.write(LogLevel::error,
                   "Another program holds " + combination + " as a Plasma shortcut");
    }
    unregisterAction(name);
    return false;
}

bool KGlobalAccelHotKeyService::listen() {
    // One subscription serves all hot keys. After a failure listening_ stays false, so the next
    // registration tries again.
    if (listening_) {
        return true;
    }
    QString error;
    listening_ =
        kglobalaccel::listen(bus_, component_, this, SLOT(shortcutPressed(QString, QString)),
                             SLOT(shortcutReleased(QString, QString)), error);
    if (!listening_) {
        log_.write(LogLevel::error, "Plasma's shortcuts cannot be heard: " + error.toStdString());
    }
    return listening_;
}

void KGlobalAccelHotKeyService::unregisterAction(const QString& action) {
    const QDBusReply<bool> removed =
        bus_.call(kglobalaccel::call(QStringLiteral("unregister"), {component_, action}));
    // An action Plasma no longer knows is as good as removed.
    if (!removed.isValid()) {
        log_.write(LogLevel::error, "Plasma kept the hot key " + action.toStdString() + ": " +
                                        removed.error().message().toStdString());
    }
}

void KGlobalAccelHotKeyService::dropLeftovers() {
    // Qt D-Bus can unpack this nested list only once its type is registered, so this precedes the
    // call whose reply carries it.
    qDBusRegisterMetaType<QList<QStringList>>();
    const QDBusReply<QList<QStringList>> actions = bus_.call(
        kglobalaccel::call(QStringLiteral("allActionsForComponent"), {QStringList{component_}}));
    if (!actions.isValid()) {
        log_.write(LogLevel::error, "Plasma's shortcuts are out of reach: " +
                                        actions.error().message().toStdString());
        return;
    }
    for (const QStringList& leftover : actions.value()) {
        // The second entry of an action's id is its name, and the size check guards reading it.
        // "hotkey-7-3" is dropped, while "summon" lacks the prefix and stays.
        if (leftover.size() > 1 && leftover.at(1).startsWith(hotKeyPrefix)) {
            unregisterAction(leftover.at(1));
        }
    }
}

// The handler may register or unregister hot keys, so it runs on a copy.
void KGlobalAccelHotKeyService::report(const QString& component, const QString& action,
                                       bool pressed) {
    if (component != component_) {
        return;
    }
    for (const Registration& registration : registrations_.all()) {
        if (actionName(registration.id) == action) {
            if (const Handler handler = handler_) {
                handler(registration.id, pressed);
            }
            // Leaving at once matters: the handler may have changed registrations_, which this
            // loop is still walking.
            return;
        }
    }
}

}  // namespace waypointer::linux_platform
