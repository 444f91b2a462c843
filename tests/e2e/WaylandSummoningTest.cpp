#include "WaylandDesktop.hpp"

namespace waypointer::e2e {
namespace {

constexpr int leftAlt = 56;
constexpr int leftSuper = 125;
constexpr int letterW = 17;

using WaylandSummoning = WaylandDesktop;

// The trigger held summons the panel under the pointer; a move performs the cell there on
// release, starting the application with an activation token, and a second summoning brings
// the running application forward instead of starting it again. (KWin here has no screenshot
// interface: there the panel is known by what it does.)
TEST_F(WaylandSummoning, TheTriggerSummonsUnderThePointerAndAMovePerformsTheCell) {
    installFixtureApp("fixture-one");
    writePreferences({{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()},
                      {"reticleDisplayMinDist", 0}});
    startWaypointer();

    // Clear of the middle of the output, where sway puts floating windows.
    pointerTo(300, 200);
    sync();
    std::string desktop;
    if (onSway()) {
        desktop = screenshot("wayland-desktop");
        pressTrigger();
        waitFor([&] { return pictureShowsAt(390, 200, "wayland-summoned", desktop); }, 10,
                "the panel under the pointer");
        EXPECT_FALSE(pictureShowsAt(890, 200, "wayland-summoned", desktop));
    } else {
        const auto witness = openFocusedWindow("witness");
        summonFrom("witness");
    }
    pointerBy(100, 0);
    sync();
    settle();
    releaseTrigger();
    waitFor([&] { return startsOf("fixture-one") == 1; }, 15, "fixture-one to start");
    EXPECT_EQ(countLines(startRecord("fixture-one"), "token "), 1) << "an activation token";
    waitFor([&] { return hasFocus(startRecord("fixture-one")); }, 15,
            "fixture-one to take the focus");
    if (onSway()) {
        waitFor([&] { return !pictureShowsAt(390, 200, "wayland-closed", desktop); }, 10,
                "the panel to go");
    }

    // Another window takes the focus; the cell then brings fixture-one back.
    if (onSway()) {
        swaymsg("focus left");
    }
    const auto other = openFocusedWindow("fixture-other");
    pointerTo(300, 200);
    summonFrom("fixture-other");
    pointerBy(100, 0);
    sync();
    settle();
    releaseTrigger();
    waitFor([&] { return hasFocus(startRecord("fixture-one")); }, 15,
            "fixture-one to come forward");
    EXPECT_EQ(startsOf("fixture-one"), 1);
}

// Letting go within the safe area around the centre performs nothing; going beyond the far
// ring's distance performs the far cell.
TEST_F(WaylandSummoning, TheSafeAreaPerformsNothingAndTheFarRingItsCell) {
    installFixtureApp("fixture-near");
    installFixtureApp("fixture-far");
    writePreferences({{"mainReticleSpec", cellSet(0, {{"r", "fixture-near"}}).dump()},
                      {"farReticleSpec", cellSet(1, {{"r", "fixture-far"}}).dump()},
                      {"reticleDisplayMinDist", 0},
                      {"firstRingDist", 200}});
    startWaypointer();
    const auto witness = openFocusedWindow("witness");
    summonFrom("witness");
    pointerBy(4, 0);
    sync();
    settle();
    releaseTrigger();
    waitFor([&] { return hasFocus(startRecord("witness")); }, 10, "the overlay to go");

    pointerTo(640, 400);
    summonFrom("witness");
    pointerBy(300, 0);
    sync();
    settle();
    releaseTrigger();
    waitFor([&] { return startsOf("fixture-far") == 1; }, 15, "the far cell's application");
    EXPECT_EQ(startsOf("fixture-near"), 0);
}

// With two outputs the panel opens on the one that holds the pointer.
TEST_F(WaylandSummoning, ThePanelOpensOnThePointersOutput) {
    if (!onSway()) {
        GTEST_SKIP()
            << "outputs are added at run time and the panel seen through grim on sway only";
    }
    swaymsg("create_output");
    swaymsg("output HEADLESS-2 resolution 1280x800 position 1280 0");
    installFixtureApp("fixture-one");
    writePreferences({{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()},
                      {"reticleDisplayMinDist", 0}});
    startWaypointer();

    // The input fixture's absolute positions span the outputs there were when it started (the
    // pointer went to the first one's centre then); a relative move crosses over.
    pointerBy(1280, 0);
    sync();
    const std::string desktop = screenshot("wayland-two-outputs");
    pressTrigger();
    waitFor([&] { return pictureShowsAt(1280 + 640 + 90, 400, "wayland-second-output", desktop); },
            10, "the panel on the second output");
    EXPECT_FALSE(pictureShowsAt(640 + 90, 400, "wayland-second-output", desktop));
    releaseTrigger();
}

// A compositor that lets no program bind keys (sway without its IPC stands in for one) leaves
// the trigger to the user's own configuration, and the start says what to bind.
TEST_F(WaylandSummoning, WhereNoProgramMayBindKeysTheStartSaysWhatToBind) {
    if (!onSway()) {
        GTEST_SKIP() << "KWin binds shortcuts for its clients";
    }
    const auto calls = notificationCalls();
    extraEnvironment_["SWAYSOCK"] = "";
    startWaypointer();

    waitFor([&] { return readFile(calls).find("Notify") != std::string::npos; }, 10,
            "a notification");
    const std::string notified = readFile(calls);
    EXPECT_NE(notified.find("cannot bind keys here"), std::string::npos) << notified;
    EXPECT_NE(notified.find("waypointer://show"), std::string::npos) << notified;
    EXPECT_NE(notified.find("waypointer://close"), std::string::npos) << notified;
}

// Plasma binds no modifiers held on their own: the start asks the user to choose a shortcut
// for the action "Summon Waypointer" in Plasma's settings, and once they have, holding it
// summons the panel and letting it go performs the cell, as the held keys would.
TEST_F(WaylandSummoning, OnPlasmaTheSummoningActionStandsInForTheHeldKeys) {
    if (onSway()) {
        GTEST_SKIP() << "sway binds the held keys themselves";
    }
    const auto calls = notificationCalls();
    installFixtureApp("fixture-one");
    // The held keys as the only trigger: no shortcut of the program's own.
    WaypointerHome::writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()},
         {"reticleDisplayMinDist", 0}});
    startWaypointer();
    waitFor([&] { return readFile(calls).find("Notify") != std::string::npos; }, 10,
            "a notification");
    const std::string notified = readFile(calls);
    EXPECT_NE(notified.find("Choose a shortcut to summon Waypointer"), std::string::npos)
        << notified;
    EXPECT_NE(notified.find("Summon Waypointer"), std::string::npos) << notified;

    // Meta + Alt + W, given as Plasma's shortcut settings give it.
    const auto chosen = run(
        "dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel "
        "org.kde.KGlobalAccel.setForeignShortcut "
        "'array:string:waypointer,summon,Waypointer,Summon Waypointer' array:int32:402653271 2>&1");
    ASSERT_EQ(chosen.status, 0) << chosen.output;
    const auto witness = openFocusedWindow("witness");
    pointerTo(300, 200);
    for (const int key : {leftSuper, leftAlt, letterW}) {
        input("key " + std::to_string(key) + " 1");
    }
    sync();
    waitFor([&] { return !hasFocus(startRecord("witness")); }, 10,
            "the overlay to take the keyboard");
    pointerBy(100, 0);
    sync();
    settle();
    for (const int key : {letterW, leftAlt, leftSuper}) {
        input("key " + std::to_string(key) + " 0");
    }
    sync();
    waitFor([&] { return startsOf("fixture-one") == 1; }, 15, "fixture-one to start");
}

}  // namespace
}  // namespace waypointer::e2e
