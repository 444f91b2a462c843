#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QKeySequence>
#include <QStringList>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "WaylandInjector.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "kde/KGlobalAccelHotKeyService.hpp"
#include "kde/PlasmaSummonAction.hpp"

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

constexpr int ctrlK = 0x0400004b;
// The modifier set the summoning action stands in for; its value is only passed on.
constexpr std::uint64_t heldSet = 0x180000;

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

// The summoning action of the test's component, as Plasma names it.
const QStringList summonAction{"waypointer_test", PlasmaSummonAction::actionName, "Waypointer",
                               PlasmaSummonAction::friendlyName};

// A combination given to the summoning action as Plasma's shortcut settings give it.
void chooseInSettings(int combination) {
    const QDBusMessage chosen = QDBusConnection::sessionBus().call(globalAccel(
        "setForeignShortcut", {summonAction, QVariant::fromValue(QList<int>{combination})}));
    EXPECT_NE(chosen.type(), QDBusMessage::ErrorMessage) << chosen.errorMessage().toStdString();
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
    }

    std::unique_ptr<KGlobalAccelHotKeyService> makeService(const QString& component) {
        auto service = std::make_unique<KGlobalAccelHotKeyService>(QDBusConnection::sessionBus(),
                                                                   log_, component);
        service->setHandler(
            [this](HotKeyId id, bool pressed) { reports_.emplace_back(id, pressed); });
        return service;
    }

    std::unique_ptr<PlasmaSummonAction> makeSummonAction() {
        return std::make_unique<PlasmaSummonAction>(
            QDBusConnection::sessionBus(), log_, "waypointer_test",
            [this](std::uint64_t flags) { summonReports_.push_back(flags); });
    }

    // Holds and lets go Meta+Alt+W, then Ctrl+K, whose hot key reports once every report of
    // the first had its chance: keys reach Plasma in order and its reports come on one
    // connection.
    void holdSummoningThenMarker() {
        const HotKeyId marker{8, 1};
        ASSERT_TRUE(service_->registerHotKey(letterKKey, CarbonModifier::controlKey, marker));
        EXPECT_TRUE(
            input_.chord({KEY_LEFTMETA, KEY_LEFTALT, KEY_W}, {KEY_W, KEY_LEFTALT, KEY_LEFTMETA}));
        EXPECT_TRUE(input_.chord({KEY_LEFTCTRL, KEY_K}, {KEY_K, KEY_LEFTCTRL}));
        EXPECT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
        service_->unregisterHotKey(marker);
        reports_.clear();
    }

    RecordingLog log_;
    std::unique_ptr<KGlobalAccelHotKeyService> service_ = makeService("waypointer_test");
    WaylandInjector input_{QSize(1280, 800)};
    std::vector<Report> reports_;
    std::vector<std::uint64_t> summonReports_;
};

}  // namespace

TEST_F(KGlobalAccelHotKeyServiceTest, KeysReachTheHandlerAsPressedThenReleasedAndNoActionOutlives) {
    const HotKeyId summon{7, 1};
    const HotKeyId other{7, 2};
    ASSERT_TRUE(service_->registerHotKey(letterWKey, altSuper, summon));
    ASSERT_TRUE(service_->registerHotKey(letterKKey, CarbonModifier::controlKey, other));
    EXPECT_FALSE(service_->registerHotKey(letterWKey, altSuper, {7, 3}));
    EXPECT_EQ(actionsOf("waypointer_test").size(), 2);
    // Plasma's shortcut settings list them by their combinations.
    std::set<QString> listed;
    for (const QStringList& action : actionsOf("waypointer_test")) {
        listed.insert(action.value(3));
    }
    EXPECT_EQ(listed, (std::set<QString>{"Shortcut Meta+Alt+W", "Shortcut Ctrl+K"}));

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

// The summoning action stands in for the held modifier set: named for Plasma's settings,
// where the user gives it a combination; holding that reports the set, letting go reports 0,
// and nothing while the set is off.
TEST_F(KGlobalAccelHotKeyServiceTest, TheSummoningActionHeldReportsTheModifierSet) {
    auto summon = makeSummonAction();
    EXPECT_TRUE(actionsOf("waypointer_test").contains(summonAction));
    EXPECT_FALSE(summon->hasCombination());
    EXPECT_EQ(summon->combination(), std::nullopt);
    chooseInSettings(metaAltW);
    EXPECT_EQ(summon->combination(),
              QKeySequence(metaAltW).toString(QKeySequence::NativeText).toStdString())
        << "what the settings gave it shows at once";

    summon->setModifierSet(heldSet);
    holdSummoningThenMarker();
    EXPECT_EQ(summonReports_, (std::vector<std::uint64_t>{heldSet, 0}));

    summonReports_.clear();
    summon->setModifierSet(0);
    holdSummoningThenMarker();
    EXPECT_TRUE(summonReports_.empty());
    EXPECT_TRUE(log_.messages.empty());
}

// The combination the user chose outlives the program: a later start, whose hot keys first
// drop what an earlier run left, finds the action holding it.
TEST_F(KGlobalAccelHotKeyServiceTest, TheChosenCombinationOutlivesTheProgram) {
    makeSummonAction();
    chooseInSettings(metaAltW);
    service_ = makeService("waypointer_test");
    auto restarted = makeSummonAction();
    EXPECT_TRUE(restarted->hasCombination());
    restarted->setModifierSet(heldSet);
    holdSummoningThenMarker();
    EXPECT_EQ(summonReports_, (std::vector<std::uint64_t>{heldSet, 0}));
    // The hot keys cannot take the combination from it.
    EXPECT_FALSE(service_->registerHotKey(letterWKey, altSuper, {7, 1}));
}

}  // namespace waypointer::testing
