/*
 * Registers one action with Plasma over D-Bus and turns its presses and releases into modifier
 * flags for the handler. The constructor makes its blocking calls in order: register the action,
 * fetch the combination kept for it, then subscribe to its signals. From then on `shortcutPressed`
 * and `shortcutReleased` share `held_`, so the handler gets nonzero flags and 0 in turn. Nothing
 * is reported until `setModifierSet` has given flags other than 0.
 */
#include "kde/PlasmaSummonAction.hpp"

#include <QDBusMessage>
#include <QDBusReply>
#include <QKeySequence>
#include <QList>
#include <QStringList>

#include "kde/KGlobalAccel.hpp"

namespace waypointer::linux_platform {

// Registered without a combination of its own: Plasma then gives the action the one its
// configuration kept from an earlier run, where the user chose it.
PlasmaSummonAction::PlasmaSummonAction(QDBusConnection bus, Log& log, QString component,
                                       Handler handler)
    : bus_(std::move(bus)),
      log_(log),
      component_(std::move(component)),
      handler_(std::move(handler)) {
    const QStringList action = kglobalaccel::actionId(component_, actionName, friendlyName);
    const QDBusMessage made = bus_.call(kglobalaccel::call(QStringLiteral("doRegister"), {action}));
    const QDBusReply<QList<int>> kept = bus_.call(
        kglobalaccel::call(QStringLiteral("setShortcut"),
                           {action, QVariant::fromValue(QList<int>{}), kglobalaccel::setPresent}));
    // The first failure wins: an error from `doRegister` hides one from `setShortcut`, and with
    // either of them `listen` is skipped, so no presses arrive.
    QString error = made.type() == QDBusMessage::ErrorMessage ? made.errorMessage()
                    : kept.isValid()                          ? QString()
                                                              : kept.error().message();
    // A key code of 0 in front counts as no combination, just like an empty list.
    hasCombination_ = kept.isValid() && !kept.value().isEmpty() && kept.value().front() != 0;
    if (error.isEmpty() &&
        kglobalaccel::listen(bus_, component_, this, SLOT(shortcutPressed(QString, QString)),
                             SLOT(shortcutReleased(QString, QString)), error)) {
        return;
    }
    log_.write(LogLevel::error,
               "Plasma refused the action \"Summon Waypointer\": " + error.toStdString());
}

std::optional<std::string> PlasmaSummonAction::combination() const {
    const QDBusReply<QList<int>> keys = bus_.call(
        kglobalaccel::call(QStringLiteral("shortcut"),
                           {kglobalaccel::actionId(component_, actionName, friendlyName)}));
    if (!keys.isValid() || keys.value().isEmpty() || keys.value().front() == 0) {
        return std::nullopt;
    }
    return QKeySequence(keys.value().front()).toString(QKeySequence::NativeText).toStdString();
}

void PlasmaSummonAction::setModifierSet(std::uint64_t modifierFlags) {
    modifierSet_ = modifierFlags;
}

void PlasmaSummonAction::shortcutPressed(const QString& component, const QString& action) {
    // `held_` makes a repeated press report once. A press while the set is 0 leaves it false, so
    // the matching release stays silent too, even if a set was given in between.
    if (isOurs(component, action) && modifierSet_ != 0 && !held_) {
        held_ = true;
        handler_(modifierSet_);
    }
}

void PlasmaSummonAction::shortcutReleased(const QString& component, const QString& action) {
    if (isOurs(component, action) && held_) {
        held_ = false;
        handler_(0);
    }
}

bool PlasmaSummonAction::isOurs(const QString& component, const QString& action) const {
    return component == component_ && action == actionName;
}

}  // namespace waypointer::linux_platform
