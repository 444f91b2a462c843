#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <set>

#include "foundation/HotKeyRegistrations.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// Hot keys as Plasma's global shortcuts (KGlobalAccel on the session bus): each hot key is an
// action of one component holding one key combination, and the component's object reports
// the presses and releases of its actions. Plasma binds only combinations with an ordinary
// key, never modifiers alone. An action keeps its combination until it is unregistered, also
// after its program has gone, so the service first drops what an earlier run of its component
// left behind (a crash, say), which would otherwise hold this run's own combinations; the
// component's other actions are left as they are.
// The log must outlive the service.
class KGlobalAccelHotKeyService : public QObject, public HotKeyService {
    Q_OBJECT

public:
    // `component` names the program's actions; no other instance may use it at the same time.
    KGlobalAccelHotKeyService(QDBusConnection bus, Log& log, QString component);
    // Unregisters every action still registered: a program that quits holds no combination.
    ~KGlobalAccelHotKeyService() override;
    KGlobalAccelHotKeyService(const KGlobalAccelHotKeyService&) = delete;
    KGlobalAccelHotKeyService& operator=(const KGlobalAccelHotKeyService&) = delete;

    // Refused when another action holds the combination, when it has no Qt key code
    // (right-hand and caps lock bits, keys outside the table), for a combination already
    // registered, and when the bus call fails.
    bool registerHotKey(std::int64_t keyCode, std::int64_t carbonModifiers, HotKeyId id) override;
    void unregisterHotKey(HotKeyId id) override;
    void setHandler(Handler handler) override;

private slots:
    void shortcutPressed(const QString& component, const QString& action);
    void shortcutReleased(const QString& component, const QString& action);

private:
    // Qt key codes with Qt's modifier bits.
    using Registration = HotKeyRegistrations<int>::Registration;

    static QString actionName(HotKeyId id);
    // Named for Plasma's shortcut settings by its combination; the action's own name, which
    // Plasma keys it by, stays the hot key's id.
    QStringList actionId(const Registration& registration) const;
    bool assign(const Registration& registration);
    bool listen();
    void unregisterAction(const QString& action);
    void dropLeftovers();
    void report(const QString& component, const QString& action, bool pressed);

    QDBusConnection bus_;
    Log& log_;
    QString component_;
    HotKeyRegistrations<int> registrations_;
    std::set<int> toldHeld_;
    Handler handler_;
    bool listening_ = false;
};

}  // namespace waypointer::linux_platform
