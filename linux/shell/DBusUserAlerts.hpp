#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer::linux_platform {

// Alerts as desktop notifications (org.freedesktop.Notifications on the session bus). Calls
// never wait for the notification server; one that does not answer, or is missing, costs a log
// line and nothing else. Before the first alert the server is asked whether it reads markup in
// the message, so that a file name such as "a <b> & c" is shown as it is either way.
class DBusUserAlerts : public UserAlerts {
public:
    DBusUserAlerts(Log& log, QDBusConnection bus);

    void show(const std::string& title, const std::string& message) override;

private:
    void askForCapabilities();
    void send(const std::string& title, const std::string& message, bool asMarkup);

    Log& log_;
    QDBusConnection bus_;
    // Owns the watchers of the calls under way; none outlives the adapter.
    QObject calls_;
    std::optional<bool> serverReadsMarkup_;
    bool askingForCapabilities_ = false;
    std::vector<std::pair<std::string, std::string>> waiting_;
};

}  // namespace waypointer::linux_platform
