/*
 * Drives the hot key registry, and the direction keys built on top of it, against a fake system
 * service. A test marks combinations as taken, registers through the registry, then presses or
 * frees keys on the fake and looks at which callbacks ran and what is listed. Registrations the
 * service refuses are remembered apart from the live ones, and observers hear when that list
 * changes.
 */
#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/HotKeys.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

class HotKeyRegistryTest : public ContextFixture {
protected:
    CarbonKeyboardShortcuts& registry() { return context().hotKeyRegistry(); }
};

TEST_F(HotKeyRegistryTest, IdsCountEveryAttemptAndPressesReachTheirCallbacksOnce) {
    std::vector<std::string> calls;
    // Makes a callback that logs its label with the shortcut it was given. The label is captured
    // by copy because the parameter is gone by the time a key is pressed.
    const auto record = [&](std::string what) {
        return [&calls, what](const Shortcut& s) {
            calls.push_back(what + ":" + std::to_string(s.keyCode) + "/" +
                            std::to_string(s.modifiers));
        };
    };
    fakes.hotKeys.taken.insert({50, 0});
    registry().registerHotKey(49, 2560, record("down"), record("up"));
    // The service refuses this one, yet it uses up id 2, which is why the next registration
    // carries id 3.
    registry().registerHotKey(50, 0, record("refused"), record("refused"));
    registry().registerHotKey(51, 256, record("down"), record("up"));

    ASSERT_EQ(fakes.hotKeys.registrations.size(), 2u);
    EXPECT_EQ(fakes.hotKeys.registrations[0].id,
              (HotKeyId{CarbonKeyboardShortcuts::hotKeySignature, 1}));
    EXPECT_EQ(fakes.hotKeys.registrations[1].id.id, 3u);

    fakes.hotKeys.press(49, 2560);
    fakes.hotKeys.press(49, 2560, false);
    fakes.hotKeys.press(50, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"down:49/2560", "up:49/2560"}));
    // An event is handled only if both halves of its id match: here the number 1 is live but the
    // signature is foreign, and below the signature is right but id 2 belongs to the refused
    // attempt.
    EXPECT_FALSE(registry().handleHotKeyEvent(HotKeyId{0x41424344, 1}, true));
    EXPECT_FALSE(
        registry().handleHotKeyEvent(HotKeyId{CarbonKeyboardShortcuts::hotKeySignature, 2}, true));
}

TEST_F(HotKeyRegistryTest, UnregisterRemovesEveryRegistrationOfTheCombination) {
    registry().registerHotKey(49, 0, {}, {});
    registry().registerHotKey(51, 0, {}, {});
    registry().unregisterHotKey(49, 0);
    // Unregistering a combination that was not registered leaves the others as they are.
    registry().unregisterHotKey(99, 0);
    EXPECT_FALSE(fakes.hotKeys.isRegistered(49, 0));
    EXPECT_TRUE(fakes.hotKeys.isRegistered(51, 0));
    EXPECT_EQ(registry().liveCount(), 1u);
}

TEST_F(HotKeyRegistryTest, OutOfRangeValuesAreRefused) {
    registry().registerHotKey(-1, 0, {}, {});
    // One more than 32 bits can hold; cut down to 32 bits it would become 0 and register the key
    // without modifiers.
    registry().registerHotKey(49, 0x100000000LL, {}, {});
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(HotKeyRegistryTest, DirectionKeysUseTheTriggerModifiersAndReportDirections) {
    fakes.store.seed("vimKeyShortcuts", 1);
    fakes.store.seed("reticleFlags", 0xC0000);  // control + option
    std::vector<Directional> pressed;
    auto& keys = context().hotKeys();
    keys.registerDirectionKeys([&](Directional d) { pressed.push_back(d); });

    std::vector<std::int64_t> codes;
    for (const auto& r : fakes.hotKeys.registrations) {
        // The stored flags 0xC0000 are translated to the service's own bits: control 0x1000 and
        // option 0x800 make 0x1800.
        EXPECT_EQ(r.modifiers, 0x1800);
        codes.push_back(r.keyCode);
    }
    EXPECT_EQ(codes, (std::vector<std::int64_t>{4, 37, 40, 38}));
    fakes.hotKeys.press(40, 0x1800);
    fakes.hotKeys.press(40, 0x1800, false);  // no key-up callback: nothing
    EXPECT_EQ(pressed, std::vector<Directional>{Directional::t});
}

TEST_F(HotKeyRegistryTest, UnregisteringDirectionKeysForgetsRefusedAttemptsToo) {
    fakes.store.seed("reticleFlags", 0x180000);
    fakes.hotKeys.taken.insert({124, 0x100 | 0x800});
    auto& keys = context().hotKeys();
    keys.registerDirectionKeys({});
    // The first round makes four attempts, of which key 124 is refused, leaving three live. In the
    // second those three are already held and 124 is still taken, so all four fail: eight entries
    // listed, three registrations.
    keys.registerDirectionKeys({});  // the second round is refused but listed
    EXPECT_EQ(keys.registeredDirectionKeys().size(), 8u);
    EXPECT_EQ(fakes.hotKeys.registrations.size(), 3u);

    keys.unregisterDirectionKeys();
    EXPECT_TRUE(keys.registeredDirectionKeys().empty());
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(HotKeyRegistryTest, ARefusedCombinationStaysRefusedUntilItIsRegistered) {
    int told = 0;
    const Subscription observer = registry().addRefusalObserver([&] { ++told; });
    fakes.hotKeys.taken.insert({123, 2304});
    registry().registerHotKey(123, 2304, {}, {});
    registry().registerHotKey(123, 2304, {}, {});
    // This one succeeds, and being no change to the refusals it neither joins the list nor tells
    // the observer.
    registry().registerHotKey(124, 2304, {}, {});
    EXPECT_EQ(registry().refusedShortcuts(), (std::vector<Shortcut>{{123, 2304}}));
    EXPECT_EQ(told, 1) << "a refusal already known is not news";

    // Giving the keys up does not make them free; a registration that works does.
    registry().unregisterHotKey(123, 2304);
    EXPECT_EQ(registry().refusedShortcuts().size(), 1u);
    // Emptying the set announces nothing to the registry; the successful registration that follows
    // is what removes the refusal and tells the observer a second time.
    fakes.hotKeys.taken.clear();
    registry().registerHotKey(123, 2304, {}, {});
    EXPECT_TRUE(registry().refusedShortcuts().empty());
    EXPECT_EQ(told, 2);
}

// Another program held the trigger at start and let it go later: the service takes it up, and
// the refusal the preferences show goes with it.
TEST_F(HotKeyRegistryTest, ARefusalTheServiceGrantsLaterRunsItsCallbacksAndIsRefusedNoMore) {
    int told = 0;
    const Subscription observer = registry().addRefusalObserver([&] { ++told; });
    std::vector<std::int64_t> pressed;
    fakes.hotKeys.taken.insert({49, 2304});
    registry().registerHotKey(49, 2304, [&](const Shortcut& s) { pressed.push_back(s.keyCode); },
                              {});
    ASSERT_EQ(registry().refusedShortcuts(), (std::vector<Shortcut>{{49, 2304}}));
    // A refused registration waits with its callbacks but does not count as live.
    EXPECT_EQ(registry().liveCount(), 0u);

    // Freeing the keys lets the service grant the waiting registration without another
    // registerHotKey call, so the refusal goes, the observer is told again and the original
    // callback answers the press.
    fakes.hotKeys.free(49, 2304);
    EXPECT_TRUE(registry().refusedShortcuts().empty());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(registry().liveCount(), 1u);
    fakes.hotKeys.press(49, 2304);
    EXPECT_EQ(pressed, std::vector<std::int64_t>{49});

    // Unregistering gives up a refusal still waiting, so nothing takes it up later.
    fakes.hotKeys.taken.insert({50, 0});
    registry().registerHotKey(50, 0, {}, {});
    registry().unregisterHotKey(50, 0);
    EXPECT_TRUE(fakes.hotKeys.waiting.empty());
}

}  // namespace
}  // namespace waypointer
