#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "WaylandInjector.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "kde/KGlobalAccelHotKeyService.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;
using testing_support::WaylandInjector;

namespace {

constexpr std::int64_t letterWKey = 13;
constexpr std::int64_t letterKKey = 40;
constexpr std::int64_t spaceKey = 49;
constexpr std::int64_t altSuper = CarbonModifier::optionKey | CarbonModifier::cmdKey;
constexpr int metaAltW = 0x18000057;

using Report = std::pair<HotKeyId, bool>;

QDBusMessage globalAccel(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/kglobalaccel",
                                                          "org.kde.KGlobalAccel", method);
    message.setArguments(arguments);
    return message;
}

// The actions Plasma keeps for a component, as [component, action, ...] each.
QList<QStringList> actionsOf(const QString& component) {
    qDBusRegisterMetaType<QList<QStringList>>();
    const QDBusReply<QList<QStringList>> actions = QDBusConnection::sessionBus().call(
        globalAccel("allActionsForComponent", {QStringList{component}}));
    EXPECT_TRUE(actions.isValid()) << actions.error().message().toStdString();
    return actions.value();
}

// An action holding a combination, made as any client of Plasma's shortcuts makes one; the
// combination Plasma gave it.
QList<int> holdAsAnotherProgram(const QString& component, const QString& action, int combination) {
    const QStringList actionId{component, action, component, action};
    auto bus = QDBusConnection::sessionBus();
    bus.call(globalAccel("doRegister", {actionId}));
    const QDBusReply<QList<int>> assigned = bus.call(globalAccel(
        "setShortcut", {actionId, QVariant::fromValue(QList<int>{combination}), uint{6}}));
    return assigned.value();
}

class KGlobalAccelHotKeyServiceTest : public ::testing::Test {
protected:
    KGlobalAccelHotKeyServiceTest() {
        // Qt holds back the signals a new bus connection receives until the application's
        // event loop has run, and may then hand the held ones over after later ones: Plasma's
        // press could come after its release. The program's loop runs long before a key is
        // pressed; here it runs once before any is.
        QCoreApplication::processEvents();
        EXPECT_TRUE(input_.isReady());
        service_->setHandler(
            [this](HotKeyId id, bool pressed) { reports_.emplace_back(id, pressed); });
    }

    std::unique_ptr<KGlobalAccelHotKeyService> makeService(const QString& component) {
        return std::make_unique<KGlobalAccelHotKeyService>(QDBusConnection::sessionBus(), log_,
                                                           component);
    }

    RecordingLog log_;
    std::unique_ptr<KGlobalAccelHotKeyService> service_ = makeService("waypointer_test");
    WaylandInjector input_{QSize(1280, 800)};
    std::vector<Report> reports_;
};

}  // namespace

TEST_F(KGlobalAccelHotKeyServiceTest, KeysReachTheHandlerAsPressedThenReleasedAndNoActionOutlives) {
    const HotKeyId summon{7, 1};
    const HotKeyId other{7, 2};
    ASSERT_TRUE(service_->registerHotKey(letterWKey, altSuper, summon));
    ASSERT_TRUE(service_->registerHotKey(letterKKey, CarbonModifier::controlKey, other));
    EXPECT_FALSE(service_->registerHotKey(letterWKey, altSuper, {7, 3}));
    EXPECT_EQ(actionsOf("waypointer_test").size(), 2);

    // The modifiers let go before the key, as a hand often does.
    EXPECT_TRUE(
        input_.chord({KEY_LEFTALT, KEY_LEFTMETA, KEY_W}, {KEY_LEFTMETA, KEY_LEFTALT, KEY_W}));
    ASSERT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
    EXPECT_EQ(reports_, (std::vector<Report>{{summon, true}, {summon, false}}));

    service_->unregisterHotKey(summon);
    EXPECT_EQ(actionsOf("waypointer_test").size(), 1);
    reports_.clear();
    EXPECT_TRUE(
        input_.chord({KEY_LEFTALT, KEY_LEFTMETA, KEY_W}, {KEY_W, KEY_LEFTMETA, KEY_LEFTALT}));
    // Keys reach Plasma in order and its reports come on one connection: once the later
    // combination reports, the earlier one had its chance.
    EXPECT_TRUE(input_.chord({KEY_RIGHTCTRL, KEY_K}, {KEY_K, KEY_RIGHTCTRL}));
    ASSERT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
    EXPECT_EQ(reports_, (std::vector<Report>{{other, true}, {other, false}}));

    service_.reset();
    EXPECT_TRUE(actionsOf("waypointer_test").isEmpty()) << "the service left its action behind";
}

TEST_F(KGlobalAccelHotKeyServiceTest, RefusesWhatAnotherProgramHoldsOrPlasmaCannotBind) {
    auto holder = makeService("waypointer_holder");
    ASSERT_TRUE(holder->registerHotKey(letterWKey, altSuper, {1, 1}));
    const auto logged = log_.messages.size();
    EXPECT_FALSE(service_->registerHotKey(letterWKey, altSuper, {2, 1}));
    EXPECT_GT(log_.messages.size(), logged) << "a refusal must say why";

    constexpr std::int64_t rightShift = 0x2000;
    constexpr std::int64_t capsLock = 0x400;
    EXPECT_FALSE(service_->registerHotKey(spaceKey, CarbonModifier::shiftKey | rightShift, {2, 2}));
    EXPECT_FALSE(service_->registerHotKey(spaceKey, capsLock, {2, 3}));
    EXPECT_TRUE(actionsOf("waypointer_test").isEmpty()) << "a refused action was left behind";

    // Once the holder lets go, the combination is free: the refusal was the holder's doing.
    holder.reset();
    EXPECT_TRUE(service_->registerHotKey(letterWKey, altSuper, {2, 1}));
}

// A run that ended without unregistering (a crash) leaves its actions holding their
// combinations; the next run of the same component must get them back.
TEST_F(KGlobalAccelHotKeyServiceTest, AStartDropsWhatAnEarlierRunLeft) {
    ASSERT_EQ(holdAsAnotherProgram("waypointer_restarted", "hotkey-9-9", metaAltW),
              QList<int>{metaAltW});
    auto restarted = makeService("waypointer_restarted");
    EXPECT_TRUE(restarted->registerHotKey(letterWKey, altSuper, {1, 1}));
    EXPECT_EQ(actionsOf("waypointer_restarted").size(), 1);
}

}  // namespace waypointer::testing
