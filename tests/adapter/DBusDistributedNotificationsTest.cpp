#include "shell/DBusDistributedNotifications.hpp"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <set>

#include "DesktopSession.hpp"

namespace waypointer::testing {
namespace {

using linux_platform::DBusDistributedNotifications;
using testing_support::waitUntil;

const std::string mainApp = "com.quillbyte.Waypointer";

// Any program on the bus can send the signal; only the trusted sender's is delivered.
TEST(DBusDistributedNotificationsTest, DeliversOnlyTheTrustedSendersMessageToItsObservers) {
    QDBusConnection trustedBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("trusted"));
    QDBusConnection strangerBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
    ASSERT_TRUE(trustedBus.isConnected() && strangerBus.isConnected());
    std::set<QString> senders;
    DBusDistributedNotifications receiver(QDBusConnection::sessionBus(),
                                          [&](const QString& sender) {
                                              senders.insert(sender);
                                              return sender == trustedBus.baseService();
                                          });
    int pongs = 0;
    int otherObjects = 0;
    const Subscription pong = receiver.addObserver(mainApp + ".pong", mainApp, [&] { ++pongs; });
    const Subscription other =
        receiver.addObserver(mainApp + ".pong", "org.example.Other", [&] { ++otherObjects; });
    // The bus handles a connection's requests in order: once a call has come back, the match
    // rules asked for before it are in place for what the others send.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.example"));

    DBusDistributedNotifications stranger(strangerBus, [](const QString&) { return true; });
    DBusDistributedNotifications trusted(trustedBus, [](const QString&) { return true; });
    stranger.post(mainApp + ".pong", mainApp);
    trusted.post(mainApp + ".pong", mainApp);
    ASSERT_TRUE(waitUntil([&] { return senders.size() == 2; }));
    EXPECT_EQ(pongs, 1);
    EXPECT_EQ(otherObjects, 0);
}

}  // namespace
}  // namespace waypointer::testing
