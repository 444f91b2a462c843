#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer::linux_platform {

class QtAlertWindow;

// Alerts as desktop notifications (org.freedesktop.Notifications on the session bus). Calls
// never wait for the notification server. Where none shows the alert (no server runs or can be
// started, no session bus, or the server refuses), it is logged and shown in a window of its
// own instead; an alert already open in a window is raised rather than shown twice. Before the
// first alert the server is asked whether it reads markup in the message, so that a file name
// such as "a <b> & c" is shown as it is either way.
class DBusUserAlerts : public UserAlerts {
public:
    DBusUserAlerts(Log& log, QDBusConnection bus);
    ~DBusUserAlerts() override;

    void show(const std::string& title, const std::string& message) override;

private:
    void askForCapabilities();
    void send(const std::string& title, const std::string& message, bool asMarkup);
    void showInWindow(const std::string& title, const std::string& message);

    Log& log_;
    QDBusConnection bus_;
    // Owns the watchers of the calls under way; none outlives the adapter.
    QObject calls_;
    std::optional<bool> serverReadsMarkup_;
    bool askingForCapabilities_ = false;
    std::vector<std::pair<std::string, std::string>> waiting_;
    // The windows still open; each deletes itself when closed.
    std::vector<QPointer<QtAlertWindow>> windows_;
};

}  // namespace waypointer::linux_platform
