/*
 * Runs DBusUserAlerts against a real session bus, once with a notification server that takes
 * markup, once with one that does not, and once with none at all. The fake server has a connection
 * of its own but lives in the test's process, so its calls and replies need the Qt event loop,
 * which the tests run through waitUntil. What arrives is then read from three places: the calls
 * the server recorded, the messages in the log, and the alert windows the application has open.
 * The tests share the bus name and the application's windows, so each server gives the name back
 * when it ends.
 */
#include "shell/DBusUserAlerts.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "shell/QtAlertWindow.hpp"

namespace waypointer::testing {

using linux_platform::DBusUserAlerts;
using linux_platform::QtAlertWindow;
using testing_support::waitUntil;

namespace {

// Only visible windows count, so one that was closed is left out even while its object still
// exists. For widgets of another type qobject_cast gives null and they are skipped.
std::vector<QtAlertWindow*> alertWindows() {
    std::vector<QtAlertWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QtAlertWindow*>(widget); window && window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}

// A missing label gives an empty string, so a comparison with the expected text fails instead of
// crashing.
QString labelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// A notification server of the test's own on the private session bus, on a connection of its
// own, that records each Notify call and refuses the one titled `refusedTitle`.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    explicit FakeNotificationServer(QStringList capabilities)
        : capabilities_(std::move(capabilities)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("fake-notification-server"))) {
        // The object is registered before the name, so that whoever sees the name on the bus finds
        // an object that answers. `registered` stays false when the name cannot be had, for
        // example because another server owns it; the tests assert it first.
        bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this);
        registered = bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationServer() override {
        // The name must be free again for the next test, which registers its own server or relies
        // on there being none.
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
    }

    QString introspect(const QString&) const override { return {}; }

    // True tells Qt that the message was answered here; after false Qt itself replies that there
    // is no such method.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            connection.send(message.createReply(QVariant(capabilities_)));
            return true;
        }
        if (message.member() == QStringLiteral("Notify")) {
            // Recorded before the refusal is decided, so a refused call is in the list too.
            notifications.push_back(message.arguments());
            // Argument 3 of Notify is the title. With fewer arguments value(3) is an invalid
            // QVariant, whose string is empty, so nothing is read out of range.
            if (message.arguments().value(3).toString() == refusedTitle) {
                connection.send(message.createErrorReply(QDBusError::AccessDenied, "refused"));
                return true;
            }
            // The id is the number of calls so far, refused ones included: 1 for the first, so it
            // is never 0. The cast gives it the unsigned 32-bit type that a Notify reply has.
            connection.send(
                message.createReply(QVariant::fromValue(static_cast<uint>(notifications.size()))));
            return true;
        }
        return false;
    }

    static constexpr const char* refusedTitle = "refused";
    bool registered = false;
    std::vector<QList<QVariant>> notifications;

private:
    QStringList capabilities_;
    QDBusConnection bus_;
};

const std::string title = "Not everything was moved into “Projects”";
// Two problems, a name with markup characters and a name that is not UTF-8.
const std::string message =
    "“a <b> & c.txt” couldn’t be moved\n“r\xe9sum\xe9.txt” couldn’t be moved";

TEST(DBusUserAlerts, AnAlertBecomesADesktopNotification) {
    FakeNotificationServer server({QStringLiteral("body"), QStringLiteral("body-markup")});
    ASSERT_TRUE(server.registered);
    RecordingLog log;
    DBusUserAlerts alerts(log, QDBusConnection::sessionBus());

    alerts.show(title, message);
    // Replies come back in order: once the refusal of a later alert is logged, the answer to
    // the first has been handled too.
    alerts.show(FakeNotificationServer::refusedTitle, "");
    ASSERT_TRUE(waitUntil([&] { return !log.messages.empty(); }));

    const QList<QVariant> call = server.notifications.front();
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call[0].toString(), "Waypointer");
    EXPECT_EQ(call[1].toUInt(), 0u) << "a new notification, replacing none";
    EXPECT_EQ(call[3].toString(), QString::fromStdString(title));
    // The server announced body-markup, so <, > and & must arrive as entities. Each byte that is
    // not UTF-8 becomes one replacement character, two in this name, since a D-Bus string has to
    // be valid UTF-8.
    EXPECT_EQ(call[4].toString(), QString::fromUtf8("“a &lt;b&gt; &amp; c.txt” couldn’t be moved\n"
                                                    "“r\uFFFDsum\uFFFD.txt” couldn’t be moved"));
    EXPECT_EQ(call[7].toInt(), -1) << "shown for as long as the desktop shows notifications";
    // Exactly one message, the refusal: the alert that was delivered must not be logged.
    ASSERT_EQ(log.messages.size(), 1u) << log.messages.front();
    EXPECT_NE(log.messages.front().find(FakeNotificationServer::refusedTitle), std::string::npos)
        << log.messages.front();
    // The refused one is shown in a window; the notification shown needs none.
    const auto windows = alertWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->windowTitle(), FakeNotificationServer::refusedTitle);
}

TEST(DBusUserAlerts, AServerWithoutMarkupGetsTheTextAsItIs) {
    FakeNotificationServer server({QStringLiteral("body")});
    ASSERT_TRUE(server.registered);
    RecordingLog log;
    DBusUserAlerts alerts(log, QDBusConnection::sessionBus());

    // Two alerts with no wait between them in the test: both must arrive, in this order.
    alerts.show(title, message);
    alerts.show("second", "“x & y”");
    ASSERT_TRUE(waitUntil([&] { return server.notifications.size() == 2; }));

    // Nothing is escaped here, but the invalid bytes are still replaced, as that does not depend
    // on markup.
    EXPECT_EQ(server.notifications[0][4].toString(),
              QString::fromUtf8("“a <b> & c.txt” couldn’t be moved\n"
                                "“r\uFFFDsum\uFFFD.txt” couldn’t be moved"));
    EXPECT_EQ(server.notifications[1][3].toString(), "second");
    EXPECT_EQ(server.notifications[1][4].toString(), QString::fromUtf8("“x & y”"));
}

// The bus has no notification server and none to start: the alert is logged and shown in a
// window, the same alert again raises that window, and Escape closes it.
TEST(DBusUserAlerts, WithoutANotificationServerTheAlertIsShownInAWindow) {
    RecordingLog log;
    DBusUserAlerts alerts(log, QDBusConnection::sessionBus());
    alerts.show(title, message);
    ASSERT_TRUE(waitUntil([&] { return !alertWindows().empty(); }));
    // Read without another wait, so the alert has to be logged by the time its window is visible.
    EXPECT_NE(log.messages.front().find(title), std::string::npos) << log.messages.front();

    // The pointer is used again after the second alert, which has to keep this very window.
    QtAlertWindow* window = alertWindows().front();
    EXPECT_EQ(window->windowTitle(), QString::fromStdString(title));
    EXPECT_EQ(labelText(*window, "title"), QString::fromStdString(title));
    EXPECT_EQ(labelText(*window, "message"),
              QString::fromUtf8("“a <b> & c.txt” couldn’t be moved\n"
                                "“r\uFFFDsum\uFFFD.txt” couldn’t be moved"));
    const auto buttons = window->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "Close");
    EXPECT_TRUE(buttons.front()->isDefault());
    EXPECT_FALSE(window->accessibleName().isEmpty());

    alerts.show(title, message);
    // The number of windows is one before and after, so only the second log message tells that the
    // repeated alert was handled.
    ASSERT_TRUE(waitUntil([&] { return log.messages.size() == 2; }));
    EXPECT_EQ(alertWindows().size(), 1u) << "the open window raised, not a second one";

    // keyClick delivers the key before it returns, so the window must be gone without running the
    // loop again.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(alertWindows().empty());
}

}  // namespace
}  // namespace waypointer::testing
