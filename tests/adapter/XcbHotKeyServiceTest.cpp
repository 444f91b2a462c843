/*
 * Checks global hot keys against a running X server, with xdotool as the keyboard and a second X
 * connection as a competing program. Tests register a virtual key code with Carbon modifier bits,
 * press keys, wait for the last expected release and compare the collected deliveries, order
 * included. Whether the service holds or has freed a combination is found out by letting the other
 * client try to grab it, since the server refuses a grab that a different client already has.
 * After a keymap change the tests first catch up with the server, because the service learns of
 * the change through an event.
 */
#include "x11/XcbHotKeyService.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DesktopSession.hpp"
#include "SavedModifierMap.hpp"
#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/ModifierEncoding.hpp"
#include "x11/XcbConnection.hpp"
#include "x11/XcbKeyboardMapping.hpp"

using waypointer::HotKeyId;
using waypointer::linux_platform::XcbConnection;
using waypointer::linux_platform::XcbHotKeyService;
using waypointer::linux_platform::XcbKeyboardMapping;
using waypointer::testing_support::SavedModifierMap;
using waypointer::testing_support::waitUntil;
using waypointer::testing_support::xdotool;

namespace {

constexpr std::uint32_t signature = waypointer::CarbonKeyboardShortcuts::hotKeySignature;
using waypointer::CarbonModifier::cmdKey;
using waypointer::CarbonModifier::controlKey;
using waypointer::CarbonModifier::optionKey;
using waypointer::CarbonModifier::shiftKey;
constexpr std::int64_t space = 49;
// The X form of shiftKey | optionKey while Alt sits on Mod1: 0x1 | 0x8 = 0x9.
constexpr std::uint16_t shiftAlt = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1;

struct Delivery {
    std::uint32_t id;
    bool pressed;
    bool operator==(const Delivery&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Delivery& delivery) {
    return out << "{" << delivery.id << (delivery.pressed ? " down}" : " up}");
}

Delivery down(std::uint32_t id) {
    return {id, true};
}
Delivery up(std::uint32_t id) {
    return {id, false};
}

class RecordingLog : public waypointer::Log {
public:
    void write(waypointer::LogLevel, const std::string& message) override {
        lines.push_back(message);
    }
    std::vector<std::string> lines;
};

// Another program on the same display: it grabs keys and changes the keymap.
class OtherClient {
public:
    // value() throws when no key types the keysym, so a lookup has to come before a test takes
    // that keysym off the keyboard.
    xcb_keycode_t keycodeFor(xcb_keysym_t keysym) const {
        return mapping_.keycodeFor(keysym).value();
    }
    std::uint16_t numLockMask() const { return mapping_.numLockMask(); }

    // True when the server granted the key with every one of the modifier states.
    bool grab(xcb_keycode_t keycode, const std::vector<std::uint16_t>& modifierVariants) {
        // The checked request brings the server's refusal back as a result. The loop goes on after
        // a refusal, and variants that were granted stay held until they are ungrabbed or the
        // connection closes. A client may grab again what it already holds, so a repeated variant
        // still counts as granted.
        bool granted = true;
        for (const std::uint16_t modifiers : modifierVariants) {
            granted &= connection_.check(
                xcb_grab_key_checked(connection_.get(), 1, connection_.rootWindow(), modifiers,
                                     keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        return granted;
    }
    void ungrab(xcb_keycode_t keycode, const std::vector<std::uint16_t>& modifierVariants) {
        for (const std::uint16_t modifiers : modifierVariants) {
            ASSERT_TRUE(connection_.check(xcb_ungrab_key_checked(
                connection_.get(), keycode, connection_.rootWindow(), modifiers)));
        }
    }

    // A key that types nothing, as a keymap switch could put a keysym on.
    xcb_keycode_t unusedKeycode() {
        // The reply is one flat array with perKey keysyms for each keycode, starting at the lowest
        // keycode. A key's entries begin at index * perKey, and its keycode is the lowest one plus
        // index: with a minimum of 8, index 247 is keycode 255. The search runs from the top down
        // and takes the first key whose levels are all empty. The keysyms point into the reply, so
        // keys must stay in scope.
        const auto keys = keymap();
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keys.get());
        const int perKey = keys->keysyms_per_keycode;
        const int count = xcb_get_keyboard_mapping_keysyms_length(keys.get()) / perKey;
        for (int index = count - 1; index >= 0; --index) {
            const xcb_keysym_t* first = keysyms + index * perKey;
            if (std::all_of(first, first + perKey,
                            [](xcb_keysym_t keysym) { return keysym == XCB_NO_SYMBOL; })) {
                return static_cast<xcb_keycode_t>(minKeycode() + index);
            }
        }
        ADD_FAILURE() << "every key types something";
        // No real key has this code, as X keycodes start at 8.
        return 0;
    }
    void setKey(xcb_keycode_t keycode, xcb_keysym_t keysym) {
        // Puts the same keysym on each level, so the key types it with or without Shift, and
        // XCB_NO_SYMBOL empties the key. The server tells its clients about the change, which is
        // how the service hears of it. The reload is for this client's own lookups, which would
        // otherwise answer from the old map.
        const std::uint8_t perKey = keymap()->keysyms_per_keycode;
        const std::vector<xcb_keysym_t> keysyms(perKey, keysym);
        ASSERT_TRUE(connection_.check(xcb_change_keyboard_mapping_checked(
            connection_.get(), 1, keycode, perKey, keysyms.data())));
        mapping_.reload();
    }

private:
    xcb_keycode_t minKeycode() const { return xcb_get_setup(connection_.get())->min_keycode; }
    waypointer::linux_platform::XcbReply<xcb_get_keyboard_mapping_reply_t> keymap() {
        // Both ends count, hence the + 1. The widest range X allows, 8 to 255, gives 248 and still
        // fits the 8-bit count of the request.
        const auto count = static_cast<std::uint8_t>(xcb_get_setup(connection_.get())->max_keycode -
                                                     minKeycode() + 1);
        return connection_.reply(xcb_get_keyboard_mapping_reply,
                                 xcb_get_keyboard_mapping(connection_.get(), minKeycode(), count));
    }

    XcbConnection connection_;
    XcbKeyboardMapping mapping_{connection_};
};

class XcbHotKeyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        // Deliveries are stored in the order they arrive, and the tests compare that order as
        // well. The signature is checked here once for all of them, so that a Delivery needs just
        // the id.
        service.setHandler([this](HotKeyId id, bool pressed) {
            EXPECT_EQ(id.signature, signature);
            deliveries.push_back({id.id, pressed});
        });
    }

    bool registerKey(std::int64_t keyCode, std::int64_t modifiers, std::uint32_t id) {
        return service.registerHotKey(keyCode, modifiers, HotKeyId{signature, id});
    }
    bool delivered(const Delivery& delivery) const {
        return std::find(deliveries.begin(), deliveries.end(), delivery) != deliveries.end();
    }
    // Every state of Caps Lock and NumLock a combination is grabbed with.
    std::vector<std::uint16_t> lockVariantsOf(std::uint16_t modifiers) const {
        // X matches the modifier state of a grab exactly, so a lock that is on makes a different
        // combination. With NumLock on Mod2 (0x10), Shift+Alt (0x9) expands to 0x9, 0xB, 0x19 and
        // 0x1B. The NumLock bit is read from the current map, not assumed.
        const std::uint16_t numLock = other.numLockMask();
        return {modifiers, static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK),
                static_cast<std::uint16_t>(modifiers | numLock),
                static_cast<std::uint16_t>(modifiers | numLock | XCB_MOD_MASK_LOCK)};
    }
    // Everything the server sent us before now has been handled.
    void catchUpWithServer() {
        // The server answers in order, so when this reply is in, the events it sent earlier have
        // reached the connection as well. processEvents then lets the service handle them. Without
        // the round trip a test could look at the grabs before the service had heard of a keymap
        // change.
        ASSERT_TRUE(
            connection.reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection.get())));
        QCoreApplication::processEvents();
    }

    RecordingLog log;
    XcbConnection connection;
    XcbHotKeyService service{connection, log};
    // Needs its own connection, because grabs conflict between clients and not within one.
    OtherClient other;
    std::vector<Delivery> deliveries;
};

TEST_F(XcbHotKeyServiceTest, PressAndReleaseReachTheHandlerOnceEach) {
    // Key code 36 is Return. It is registered first and not pressed, so a delivery with id 1 would
    // show that keys and ids were mixed up.
    ASSERT_TRUE(registerKey(36, shiftKey | optionKey, 1));
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 2));

    ASSERT_TRUE(xdotool({"key", "shift+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(2)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(2), up(2)}));
}

// A held trigger must not end early or toggle again while the server repeats the key, even
// when another modifier joins and the repeats would make another registered combination.
TEST_F(XcbHotKeyServiceTest, HeldKeyGivesOnePressAndOneRelease) {
    // With Ctrl down, the repeating space matches the second hot key. The 1500 ms wait below is
    // meant to time out, hence its EXPECT_FALSE: a second delivery within that time is the
    // failure.
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    ASSERT_TRUE(registerKey(space, controlKey | shiftKey | optionKey, 2));

    ASSERT_TRUE(xdotool({"keydown", "shift+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(down(1)); }));
    ASSERT_TRUE(xdotool({"keydown", "ctrl"}));
    // Long enough for the server to repeat the key many times; nothing more may arrive.
    EXPECT_FALSE(waitUntil([&] { return deliveries.size() > 1; }, std::chrono::milliseconds(1500)));
    ASSERT_TRUE(xdotool({"keyup", "ctrl+shift+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(1)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1)}));
}

TEST_F(XcbHotKeyServiceTest, ReleasingTheModifiersFirstStillDeliversTheRelease) {
    // When space comes up, Shift and Alt are already gone from the modifier state, so the release
    // no longer looks like the registered combination. It has to be tied to the press that was
    // delivered.
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));

    ASSERT_TRUE(xdotool({"keydown", "shift+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(down(1)); }));
    ASSERT_TRUE(xdotool({"keyup", "shift+alt", "keyup", "space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(1)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1)}));
}

TEST_F(XcbHotKeyServiceTest, CarbonModifiersSelectTheirXModifiersExactly) {
    // The window manager holds alt+space for its window menu.
    constexpr std::int64_t x = 7;
    // Four single modifiers are registered but five combinations are pressed. Shift+Ctrl+X belongs
    // to none of them and must stay silent instead of firing id 1 or 2, so the expected list goes
    // straight from 3 to 4.
    ASSERT_TRUE(registerKey(x, shiftKey, 1));
    ASSERT_TRUE(registerKey(x, controlKey, 2));
    ASSERT_TRUE(registerKey(x, optionKey, 3));
    ASSERT_TRUE(registerKey(x, cmdKey, 4));

    ASSERT_TRUE(xdotool({"key", "shift+x", "ctrl+x", "alt+x", "shift+ctrl+x", "super+x"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(4)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1), down(2), up(2), down(3), up(3),
                                                 down(4), up(4)}));
}

TEST_F(XcbHotKeyServiceTest, StillDeliveredWhileCapsLockOrNumLockIsOn) {
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    const QStringList lockSets[] = {{"Caps_Lock"}, {"Num_Lock"}, {"Caps_Lock", "Num_Lock"}};
    for (const QStringList& locks : lockSets) {
        SCOPED_TRACE(locks.join('+').toStdString());
        // Without clearing, the up(1) of the previous round would satisfy the wait at once. The
        // same lock keys are tapped again at the end of the round, so the next set starts with the
        // locks off.
        deliveries.clear();
        ASSERT_TRUE(xdotool(QStringList{"key"} + locks));
        ASSERT_TRUE(xdotool({"key", "shift+alt+space"}));
        ASSERT_TRUE(waitUntil([&] { return delivered(up(1)); }));
        EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1)}));
        ASSERT_TRUE(xdotool(QStringList{"key"} + locks));
    }
}

TEST_F(XcbHotKeyServiceTest, VimLettersWithControlAndOption) {
    // The keys are registered in the order h, l, k, j but pressed as k, h, j, l, so the expected
    // ids run 3, 1, 4, 2. A service that numbered deliveries by order would fail.
    const std::int64_t h = 4, l = 37, k = 40, j = 38;
    ASSERT_TRUE(registerKey(h, controlKey | optionKey, 1));
    ASSERT_TRUE(registerKey(l, controlKey | optionKey, 2));
    ASSERT_TRUE(registerKey(k, controlKey | optionKey, 3));
    ASSERT_TRUE(registerKey(j, controlKey | optionKey, 4));

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+k", "ctrl+alt+h", "ctrl+alt+j", "ctrl+alt+l"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(2)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(3), up(3), down(1), up(1), down(4), up(4),
                                                 down(2), up(2)}));
}

// Each virtual key code of the table reaches the key that types its character or function.
TEST_F(XcbHotKeyServiceTest, EveryVirtualKeyOfTheTableIsItsOwnHotKey) {
    // Pairs a virtual key code with the X key name that xdotool presses for it. Code 0 is the
    // letter a, so zero must not be taken to mean no key.
    const struct {
        std::int64_t keyCode;
        const char* key;
    } keys[] = {
        {49, "space"},
        {36, "Return"},
        {48, "Tab"},
        {53, "Escape"},
        {51, "BackSpace"},
        {117, "Delete"},
        {123, "Left"},
        {124, "Right"},
        {125, "Down"},
        {126, "Up"},
        {115, "Home"},
        {119, "End"},
        {116, "Prior"},
        {121, "Next"},
        {0, "a"},
        {11, "b"},
        {8, "c"},
        {2, "d"},
        {14, "e"},
        {3, "f"},
        {5, "g"},
        {4, "h"},
        {34, "i"},
        {38, "j"},
        {40, "k"},
        {37, "l"},
        {46, "m"},
        {45, "n"},
        {31, "o"},
        {35, "p"},
        {12, "q"},
        {15, "r"},
        {1, "s"},
        {17, "t"},
        {32, "u"},
        {9, "v"},
        {13, "w"},
        {7, "x"},
        {16, "y"},
        {6, "z"},
        {29, "0"},
        {18, "1"},
        {19, "2"},
        {20, "3"},
        {21, "4"},
        {23, "5"},
        {22, "6"},
        {26, "7"},
        {28, "8"},
        {25, "9"},
        {27, "minus"},
        {24, "equal"},
        {33, "bracketleft"},
        {30, "bracketright"},
        {42, "backslash"},
        {41, "semicolon"},
        {39, "apostrophe"},
        {43, "comma"},
        {47, "period"},
        {44, "slash"},
        {50, "grave"},
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
    };
    QStringList presses{"key"};
    std::vector<Delivery> expected;
    std::uint32_t id = 0;
    // Builds one long xdotool call and the expected list side by side: space gets id 1 and adds
    // down(1), up(1), Return gets id 2, and so on. After the loop, id is that of the last key, so
    // waiting for its release covers the whole run. Two codes that led to the same key would show
    // up as a refused registration.
    for (const auto& key : keys) {
        ++id;
        ASSERT_TRUE(registerKey(key.keyCode, controlKey | optionKey | shiftKey, id)) << key.key;
        presses << QStringLiteral("shift+ctrl+alt+%1").arg(key.key);
        expected.insert(expected.end(), {down(id), up(id)});
    }

    ASSERT_TRUE(xdotool(presses));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(id)); }));
    EXPECT_EQ(deliveries, expected);
}

TEST_F(XcbHotKeyServiceTest, RefusesKeyCodesOutsideTheTable) {
    // Codes 10 and 52 are gaps between codes in use. The last value is 2^32 + 49: cut down to 32
    // bits it would turn into space, so the range has to be checked on the full 64-bit number.
    const std::int64_t unknown[] = {10, 52, 64, 127, 200, -1, space + (std::int64_t{1} << 32)};
    for (const std::int64_t keyCode : unknown) {
        EXPECT_FALSE(registerKey(keyCode, shiftKey | optionKey, 1)) << keyCode;
    }
}

TEST_F(XcbHotKeyServiceTest, RefusesACombinationItAlreadyHolds) {
    // The server would let the same client grab a combination twice, so the service itself has to
    // notice the repeat. The refused id 2 must not replace id 1, which still receives the press.
    // The same key with other modifiers is a different combination and is accepted.
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    EXPECT_FALSE(registerKey(space, shiftKey | optionKey, 2));
    EXPECT_TRUE(registerKey(space, controlKey | optionKey, 4));

    ASSERT_TRUE(xdotool({"key", "shift+alt+space", "ctrl+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(4)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1), down(4), up(4)}));
}

// Grabbing what is left after dropping such bits would take a wider combination, down to the
// bare key, from every other program.
TEST_F(XcbHotKeyServiceTest, RefusesModifierBitsWithoutAnXModifierAndLogsIt) {
    constexpr std::int64_t alphaLock = 0x400, rightShift = 0x2000;
    // Some entries mix a usable bit with an unusable one: shiftKey | rightShift must be refused as
    // a whole and not be cut down to Shift.
    const std::int64_t refused[] = {alphaLock, rightShift, shiftKey | rightShift,
                                    optionKey | alphaLock, std::int64_t{1} << 20};
    std::uint32_t id = 0;
    for (const std::int64_t modifiers : refused) {
        EXPECT_FALSE(registerKey(space, modifiers, ++id)) << modifiers;
    }
    // Bare space and Shift+Space are what dropping the bits would have left behind. The other
    // client can grab both in each lock state, so the service holds neither.
    const xcb_keycode_t spaceKey = other.keycodeFor(XK_space);
    for (const std::uint16_t modifiers : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_SHIFT}}) {
        EXPECT_TRUE(other.grab(spaceKey, lockVariantsOf(modifiers))) << modifiers;
    }
    // One line for each refusal; the first comes from alphaLock, hence the 0x400 in the text.
    ASSERT_EQ(log.lines.size(), std::size(refused));
    EXPECT_EQ(log.lines.front(), "Hot key 49 refused: its modifier bits 0x400 have no X modifier");
}

// A combination another program holds in any lock state is refused as a whole, and the states
// granted before the refusal are let go again.
TEST_F(XcbHotKeyServiceTest, RefusesACombinationAnotherClientHoldsAndKeepsNoPartOfIt) {
    const xcb_keycode_t spaceKey = other.keycodeFor(XK_space);
    const std::vector<std::uint16_t> variants = lockVariantsOf(shiftAlt);
    // Each round has one lock state held by a new client, so the refusal is tried with the
    // conflict at each position in the list, where a different number of states may already have
    // been granted.
    for (const std::uint16_t held : variants) {
        SCOPED_TRACE(held);
        OtherClient holder;
        ASSERT_TRUE(holder.grab(spaceKey, {held}));

        EXPECT_FALSE(registerKey(space, shiftKey | optionKey, 1));
        // A refused combination stays wanted and is taken up later, so it is withdrawn before the
        // check; otherwise the service could claim it again. The holder then grabs all the
        // variants, its own included, which succeeds just when the service kept none.
        service.unregisterHotKey(HotKeyId{signature, 1});
        EXPECT_TRUE(holder.grab(spaceKey, variants));
    }
    // Said once, however often it is tried, until the combination is free and taken again.
    const std::vector<std::string> refusal = {
        "Waypointer cannot use Alt+Shift+Space as a hot key: another program holds it"};
    EXPECT_EQ(log.lines, refusal);
    // The rounds above gave a single line. Getting the combination once resets that, so the next
    // refusal is logged again and makes two.
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    service.unregisterHotKey(HotKeyId{signature, 1});
    OtherClient holder;
    ASSERT_TRUE(holder.grab(spaceKey, {shiftAlt}));
    EXPECT_FALSE(registerKey(space, shiftKey | optionKey, 1));
    EXPECT_EQ(log.lines.size(), 2u);
}

// A combination another program holds for a moment at start is ours once it lets go: on the
// next keymap change, on rearming after a wake, or else on the slow retry.
TEST_F(XcbHotKeyServiceTest, TakesUpARefusedCombinationOnceAnotherClientLetsItGo) {
    std::vector<std::pair<std::uint32_t, bool>> held;
    // Tells when the service gains or loses its hold on a registered combination. A refusal at
    // registration is reported through the return value, so a successful retry is expected as the
    // one entry {id, true}.
    service.setHeldHandler([&](HotKeyId id, bool isHeld) { held.emplace_back(id.id, isHeld); });
    const xcb_keycode_t spaceKey = other.keycodeFor(XK_space);
    const xcb_keycode_t unusedKey = other.unusedKeycode();
    // atOnce separates ways that work as soon as pending events are handled from the retry, which
    // runs on its own time and has to be waited for. The keymap change touches an unused key, so
    // the registered one stays where it is.
    const struct {
        const char* name;
        std::function<void()> takeUp;
        bool atOnce;
    } ways[] = {
        {"a keymap change", [&] { other.setKey(unusedKey, XK_F20); }, true},
        {"rearming", [&] { service.rearm(); }, true},
        {"the slow retry", [] {}, false},
    };
    std::uint32_t id = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ++id;
        // Both lists are emptied because unregistering in the previous round, or its key press,
        // could have left entries that end a wait too early.
        held.clear();
        deliveries.clear();
        OtherClient holder;
        ASSERT_TRUE(holder.grab(spaceKey, {shiftAlt}));
        EXPECT_FALSE(registerKey(space, shiftKey | optionKey, id));
        holder.ungrab(spaceKey, {shiftAlt});
        way.takeUp();
        catchUpWithServer();
        if (!way.atOnce) {
            ASSERT_TRUE(waitUntil([&] { return !held.empty(); }));
        }
        EXPECT_EQ(held, (std::vector<std::pair<std::uint32_t, bool>>{{id, true}}));

        ASSERT_TRUE(xdotool({"key", "shift+alt+space"}));
        ASSERT_TRUE(waitUntil([&] { return delivered(up(id)); }));
        EXPECT_EQ(deliveries, (std::vector<Delivery>{down(id), up(id)}));
        // The refusal now goes the other way: the former holder cannot have the combination back.
        // Unregistering afterwards leaves it free for the next round.
        EXPECT_FALSE(holder.grab(spaceKey, {shiftAlt}));
        service.unregisterHotKey(HotKeyId{signature, id});
    }
}

// The reticle gives its navigation keys back when it closes; other programs use them then.
TEST_F(XcbHotKeyServiceTest, UnregisterGivesEveryLockStateBack) {
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    ASSERT_TRUE(registerKey(36, shiftKey | optionKey, 2));
    const xcb_keycode_t spaceKey = other.keycodeFor(XK_space);
    // Shows that the grab was in place, so the success after unregistering means something. Id 99
    // was not registered, and removing it must leave the others alone; Return is still refused to
    // the other client at the end.
    EXPECT_FALSE(other.grab(spaceKey, {shiftAlt}));

    service.unregisterHotKey(HotKeyId{signature, 1});
    service.unregisterHotKey(HotKeyId{signature, 99});

    EXPECT_TRUE(other.grab(spaceKey, lockVariantsOf(shiftAlt)));
    EXPECT_FALSE(other.grab(other.keycodeFor(XK_Return), {shiftAlt}));
}

TEST_F(XcbHotKeyServiceTest, FollowsKeymapChangesToTheKeyThatNowTypesTheKeysym) {
    ASSERT_TRUE(registerKey(space, shiftKey | optionKey, 1));
    // Both keycodes are looked up before the map changes, since afterwards a lookup of space would
    // no longer give the old key. The new key gets space before the old one loses it, so the
    // keysym is on some key throughout.
    const xcb_keycode_t oldSpaceKey = other.keycodeFor(XK_space);
    const xcb_keycode_t newSpaceKey = other.unusedKeycode();
    other.setKey(newSpaceKey, XK_space);
    other.setKey(oldSpaceKey, XCB_NO_SYMBOL);
    // Key code 111 is F12, and taking its keysym away leaves it in the table with no key to grab.
    // The registration at the end must therefore fail, although the code itself is known.
    other.setKey(other.keycodeFor(XK_F12), XCB_NO_SYMBOL);
    catchUpWithServer();

    EXPECT_TRUE(other.grab(oldSpaceKey, lockVariantsOf(shiftAlt)));
    ASSERT_TRUE(xdotool({"key", "shift+alt+space"}));
    ASSERT_TRUE(waitUntil([&] { return delivered(up(1)); }));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1)}));
    // No key types F12 any more.
    EXPECT_FALSE(registerKey(111, shiftKey | optionKey, 2));
}

// Keymaps that split Super from Hyper, or give Alt another modifier, move them off Mod4 and
// Mod1: the grabs follow while running, and later registrations take the new modifiers.
TEST_F(XcbHotKeyServiceTest, FollowsAltAndSuperToTheModifiersTheMapGivesThem) {
    constexpr std::int64_t x = 7, left = 123;
    const xcb_keycode_t xKey = other.keycodeFor(XK_x);
    const struct {
        const char* name;
        QStringList xmodmap;
    } maps[] = {
        {"Super on Mod3", {"-e", "clear mod4", "-e", "add mod3 = Super_L Super_R"}},
        {"Alt on Mod5", {"-e", "clear mod1", "-e", "add mod5 = Alt_L Alt_R"}},
    };
    for (const auto& map : maps) {
        SCOPED_TRACE(map.name);
        const SavedModifierMap saved;
        deliveries.clear();
        // Registered before the map changes, so its grab has to move while the service is running.
        // The second hot key is registered after the change and has to start out on the new
        // modifiers. Pressing both in one go checks the two paths together.
        ASSERT_TRUE(registerKey(x, cmdKey | optionKey, 1));
        ASSERT_EQ(QProcess::execute("xmodmap", map.xmodmap), 0);
        // Lets the service handle the change before keys are pressed; without it they could arrive
        // while the old grabs are still in place.
        catchUpWithServer();
        ASSERT_TRUE(registerKey(left, cmdKey | optionKey, 2));

        ASSERT_TRUE(xdotool({"key", "super+alt+x", "super+alt+Left"}));
        ASSERT_TRUE(waitUntil([&] { return delivered(up(2)); }));
        EXPECT_EQ(deliveries, (std::vector<Delivery>{down(1), up(1), down(2), up(2)}));
        // The grab on the modifiers that no longer stand for Alt and Super was let go.
        EXPECT_TRUE(other.grab(xKey, lockVariantsOf(XCB_MOD_MASK_1 | XCB_MOD_MASK_4)));
        service.unregisterHotKey(HotKeyId{signature, 1});
        service.unregisterHotKey(HotKeyId{signature, 2});
    }
}

// Display :4999 stands for a missing server. A registration must return false without a crash, and
// the message from the start must not be repeated by it.
TEST(XcbHotKeyService, WithoutAServerSaysSoAndRefusesEverything) {
    RecordingLog log;
    XcbConnection connection(":4999");
    XcbHotKeyService service(connection, log);

    EXPECT_FALSE(service.registerHotKey(space, shiftKey | optionKey, HotKeyId{signature, 1}));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Hot keys are off: no connection to the X server"}));
}

}  // namespace
