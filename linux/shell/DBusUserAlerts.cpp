/*
 * Sends alerts to the desktop's notification server through asynchronous calls and falls back to
 * windows when a call fails. The first alerts wait in waiting_ while the server is asked for its
 * capabilities; the answer decides whether message text is escaped, and is kept for later alerts.
 * Each Notify call carries its title and message along in its completion handler, so a failure can
 * still be logged and shown locally. Watchers and handlers hang on calls_, which ends them
 * together with this object.
 */
#include "shell/DBusUserAlerts.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

#include "shell/QtAlertWindow.hpp"

namespace waypointer::linux_platform {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The server's own default display time.
constexpr int defaultTimeout = -1;
// An unsigned char, so that the QVariant made from it travels as a D-Bus byte, the type the
// urgency hint has.
constexpr unsigned char normalUrgency = 1;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

// Bytes of names that are not UTF-8 become replacement characters: the bus carries only UTF-8.
QString text(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

DBusUserAlerts::DBusUserAlerts(Log& log, QDBusConnection bus) : log_(log), bus_(std::move(bus)) {}

DBusUserAlerts::~DBusUserAlerts() {
    // A window closed earlier has left a null QPointer here, and deleting null does nothing.
    for (const QPointer<QtAlertWindow>& window : windows_) {
        delete window.data();
    }
}

void DBusUserAlerts::show(const std::string& title, const std::string& message) {
    if (serverReadsMarkup_) {
        send(title, message, *serverReadsMarkup_);
        return;
    }
    // Queued before asking, so the reply handler finds this alert; while a question is already
    // under way, the alert simply joins the queue.
    waiting_.emplace_back(title, message);
    askForCapabilities();
}

void DBusUserAlerts::askForCapabilities() {
    if (askingForCapabilities_) {
        return;
    }
    askingForCapabilities_ = true;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(call(QStringLiteral("GetCapabilities"))), &calls_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        askingForCapabilities_ = false;
        // Without an answer markup is assumed, since most servers read it, and asked about
        // again next time: a server may start later.
        const bool readsMarkup =
            reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
        if (!reply.isError()) {
            serverReadsMarkup_ = readsMarkup;
        }
        // Takes the whole queue out before sending, so no alert goes twice. Those that gathered
        // during the question are sent in order of arrival, all with the same answer.
        for (const auto& [title, message] : std::exchange(waiting_, {})) {
            send(title, message, readsMarkup);
        }
    });
}

void DBusUserAlerts::send(const std::string& title, const std::string& message, bool asMarkup) {
    // With markup, "a <b> & c" is sent as "a &lt;b&gt; &amp; c", which the server turns back into
    // the original. The title is sent unescaped in both cases.
    const QString body = asMarkup ? text(message).toHtmlEscaped() : text(message);
    QDBusMessage notify = call(QStringLiteral("Notify"));
    notify << QStringLiteral("Waypointer") << 0u << QStringLiteral("dialog-warning") << text(title)
           << body << QStringList{}
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("waypointer")},
                          {QStringLiteral("urgency"), QVariant::fromValue(normalUrgency)}}
           << defaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify), &calls_);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, &calls_, [this, watcher, title, message] {
            watcher->deleteLater();
            if (watcher->isError()) {
                log_.write(LogLevel::error, "cannot show the alert \"" + title +
                                                "\" as a notification (" +
                                                watcher->error().message().toStdString() +
                                                "): shown in a window instead");
                showInWindow(title, message);
            }
        });
}

void DBusUserAlerts::showInWindow(const std::string& title, const std::string& message) {
    // Closed windows must go first: the search below dereferences every entry.
    std::erase_if(windows_, [](const QPointer<QtAlertWindow>& window) { return window.isNull(); });
    const auto open = std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) {
        return window->shows(title, message);
    });
    QtAlertWindow* window = open != windows_.end() ? open->data() : nullptr;
    if (!window) {
        window = new QtAlertWindow(title, message);
        windows_.emplace_back(window);
    }
    // Runs for new and already open windows alike, so a repeated alert comes to the front again.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace waypointer::linux_platform
