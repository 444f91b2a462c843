#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/DesktopSummonAction.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// What stands in for the held modifier set on Plasma, which binds no modifiers held on their
// own: the action "Summon Waypointer" of the program's component, to which the user gives a
// key combination in Plasma's shortcut settings. Holding it reports the set's modifier flags
// and letting it go reports 0, as if the set had been held and let go. Plasma keeps the
// combination the user chose across runs, so the action is never removed.
// The log must outlive the action.
class PlasmaSummonAction : public QObject, public DesktopSummonAction {
    Q_OBJECT

public:
    using Handler = std::function<void(std::uint64_t modifierFlags)>;

    static inline const QString actionName = QStringLiteral("summon");
    static inline const QString friendlyName = QStringLiteral("Summon Waypointer");

    // Makes the action, with the combination Plasma kept for it, if any; failures are logged.
    PlasmaSummonAction(QDBusConnection bus, Log& log, QString component, Handler handler);

    // The flags reported while the action is held; with 0 it reports nothing.
    void setModifierSet(std::uint64_t modifierFlags);
    // Whether Plasma gave the action a combination as it was made: without one the user has
    // not chosen any yet.
    bool hasCombination() const { return hasCombination_; }

    std::string name() const override { return friendlyName.toStdString(); }
    std::string settingsPlace() const override { return "System Settings \u203a Shortcuts"; }
    // Asked of Plasma each time, so a combination the user gave it since shows at once.
    std::optional<std::string> combination() const override;

private slots:
    void shortcutPressed(const QString& component, const QString& action);
    void shortcutReleased(const QString& component, const QString& action);

private:
    bool isOurs(const QString& component, const QString& action) const;

    QDBusConnection bus_;
    Log& log_;
    QString component_;
    Handler handler_;
    std::uint64_t modifierSet_ = 0;
    // A press reported the set's flags, so its release reports 0 even if the set changed.
    bool held_ = false;
    bool hasCombination_ = false;
};

}  // namespace waypointer::linux_platform
