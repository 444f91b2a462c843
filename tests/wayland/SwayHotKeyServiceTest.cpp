/*
 * Registers hot keys with a live sway, injects real key presses and checks what the handler
 * receives. The service talks to sway over the same IPC object that the tests use to probe for
 * bindings, so they can see what it left in the compositor as well as what it reported. Refused
 * registrations are checked for the same reason: they must leave no broader binding behind.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <utility>
#include <vector>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "WaylandInjector.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "sway/SwayHotKeyService.hpp"
#include "sway/SwayIpc.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;
using testing_support::WaylandInjector;

namespace {

// The service takes its own key codes, not those of the injector: 49 is registered here, while the
// press is injected as KEY_SPACE, which is 57.
constexpr std::int64_t spaceKey = 49;
constexpr std::int64_t letterKKey = 40;
// Sway knows this pair as Mod1+Mod4, the names used when probing for the binding.
constexpr std::int64_t altSuper = CarbonModifier::optionKey | CarbonModifier::cmdKey;

using Report = std::pair<HotKeyId, bool>;

class SwayHotKeyServiceTest : public ::testing::Test {
protected:
    // The members are already built when this body runs. EXPECT is used because ASSERT returns
    // from the function, which a constructor does not allow.
    SwayHotKeyServiceTest() {
        EXPECT_TRUE(input_.isReady());
        service_->setHandler(
            [this](HotKeyId id, bool pressed) { reports_.emplace_back(id, pressed); });
    }

    // Sway keeps a binding only while unbinding it succeeds.
    bool swayBinds(const std::string& combination) {
        // Probing removes what it finds: after a true result the binding is gone. Press and
        // release are separate bindings in sway, so both are tried, and finding just one of them
        // is a failure.
        const bool pressBound = ipc_.runCommand("unbindsym " + combination).success;
        const bool releaseBound = ipc_.runCommand("unbindsym --release " + combination).success;
        EXPECT_EQ(pressBound, releaseBound) << combination << " is half bound";
        return pressBound;
    }

    RecordingLog log_;
    // The order of these members matters: the service uses the IPC object and the log, so it is
    // declared after them and destroyed before them.
    SwayIpc ipc_{log_, SwayIpc::socketPathFromEnvironment()};
    std::unique_ptr<SwayHotKeyService> service_ = std::make_unique<SwayHotKeyService>(ipc_, log_);
    WaylandInjector input_{QSize(1280, 800)};
    std::vector<Report> reports_;
};

}  // namespace

TEST_F(SwayHotKeyServiceTest, KeysReachTheHandlerAsPressedThenReleasedAndNoBindingOutlivesThem) {
    const HotKeyId summon{7, 1};
    const HotKeyId other{7, 2};
    ASSERT_TRUE(service_->registerHotKey(spaceKey, altSuper, summon));
    ASSERT_TRUE(service_->registerHotKey(letterKKey, CarbonModifier::controlKey, other));
    // The same combination under another id must be refused, and the reports below show that the
    // first id still owns it.
    EXPECT_FALSE(service_->registerHotKey(spaceKey, altSuper, {7, 3}))
        << "sway would replace the first binding silently";

    // The modifiers let go before the key, as a hand often does.
    EXPECT_TRUE(input_.chord({KEY_LEFTALT, KEY_LEFTMETA, KEY_SPACE},
                             {KEY_LEFTMETA, KEY_LEFTALT, KEY_SPACE}));
    ASSERT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
    EXPECT_EQ(reports_, (std::vector<Report>{{summon, true}, {summon, false}}));

    service_->unregisterHotKey(summon);
    EXPECT_FALSE(swayBinds("Mod1+Mod4+space"));
    // Drops the earlier reports, so that a late one from the removed hot key would show up in the
    // next comparison.
    reports_.clear();
    EXPECT_TRUE(input_.chord({KEY_LEFTALT, KEY_LEFTMETA, KEY_SPACE},
                             {KEY_SPACE, KEY_LEFTMETA, KEY_LEFTALT}));
    // Keys reach sway in order: once the later combination reports, the earlier one had its
    // chance.
    EXPECT_TRUE(input_.chord({KEY_RIGHTCTRL, KEY_K}, {KEY_K, KEY_RIGHTCTRL}));
    ASSERT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
    EXPECT_EQ(reports_, (std::vector<Report>{{other, true}, {other, false}}));

    // Destroys the service while the IPC object lives on, so sway can still be asked about the
    // binding.
    service_.reset();
    EXPECT_FALSE(swayBinds("Ctrl+k")) << "the service left its binding behind";
}

// Each refused call has one thing sway cannot express: a particular side of Shift, Caps Lock as a
// modifier, or a key code that names no key.
TEST_F(SwayHotKeyServiceTest, RefusesWhatSwayCannotBindExactly) {
    constexpr std::int64_t rightShift = 0x2000;
    constexpr std::int64_t capsLock = 0x400;
    EXPECT_FALSE(service_->registerHotKey(spaceKey, CarbonModifier::shiftKey | rightShift, {1, 1}));
    EXPECT_FALSE(service_->registerHotKey(spaceKey, capsLock, {1, 2}));
    EXPECT_FALSE(service_->registerHotKey(-5, altSuper, {1, 3}));
    EXPECT_FALSE(swayBinds("Shift+space")) << "a wider combination was bound";

    // A log of its own, so that the message checked below can come only from the unreachable
    // service.
    RecordingLog log;
    SwayIpc unreachable(log, "/nonexistent/sway.sock");
    SwayHotKeyService service(unreachable, log);
    // These are the key and modifiers that the first test registers successfully, so the refusal
    // is due to the connection.
    EXPECT_FALSE(service.registerHotKey(spaceKey, altSuper, {1, 4}));
    EXPECT_FALSE(log.messages.empty()) << "a refusal must say why";
}

}  // namespace waypointer::testing
