/*
 * Drives the running program through its triggers, which are a toggle or hold shortcut, steering
 * keys, the middle mouse button and URL requests, and judges them by which fixture app starts. The
 * fixture installs two apps, start() writes preferences that place one in the upper cell and one
 * in the right cell, and then launches the program. A test then summons the panel, selects a cell
 * by pointer or key, and ends the summoning. Key grabs are probed from a separate X connection.
 */
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

nlohmann::json mainSet() {
    return {{"id", 0},
            {"t", {{"stringValue", "fixture-top"}, {"type", 0}}},
            {"r", {{"stringValue", "fixture-right"}, {"type", 0}}}};
}

// Whether another client may grab the key with these modifiers now.
bool anotherClientCanGrab(xcb_keysym_t keysym, std::uint16_t modifiers) {
    // False also covers a failed connection and a keysym that no key produces. Even a connection
    // in error has to be disconnected to free it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    bool granted = false;
    if (codes && codes[0] != XCB_NO_SYMBOL) {
        // The X server refuses a passive grab when another client holds the same key and modifiers
        // on the same window. The checked request waits for that verdict, and a null error means
        // the grab was granted.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, modifiers, codes[0],
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        granted = error == nullptr;
        free(error);
    }
    free(codes);
    xcb_key_symbols_free(symbols);
    // Closing the connection also drops a grab that was just granted, so the probe doesn't keep
    // the key from the program.
    xcb_disconnect(connection);
    return granted;
}

// Mod1 (8) and Mod4 (64) combine to 72. A grab is specific to its modifiers, so the probe has to
// use the same set that is held during the summoning.
constexpr std::uint16_t altSuper = XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class KeyboardAndUrls : public WaypointerDesktop {
protected:
    void SetUp() override {
        WaypointerDesktop::SetUp();
        installFixtureApp("fixture-top", "FixtureTop");
        installFixtureApp("fixture-right", "FixtureRight");
    }

    // Settings of a user past the first launch, with Alt + Super as the modifier trigger.
    void start(nlohmann::json preferences = nlohmann::json::object()) {
        // These three entries overwrite the caller's, while others such as triggerShortcut pass
        // through. The cell set is stored as a string of JSON, hence dump().
        preferences["lastVersion"] = "1";
        preferences["reticleFlags"] = 0x180000;
        preferences["mainReticleSpec"] = mainSet().dump();
        writePreferences(preferences);
        startWaypointer();
    }

    void waitForStart(const std::string& id) {
        // Waits for exactly one start: a count that has already gone from 0 to 2 when it is polled
        // makes the wait fail.
        waitFor([&] { return startsOf(id) == 1; }, 10, id + " to start");
    }
};

TEST_F(KeyboardAndUrls, TheToggleShortcutShowsAndASecondPressPerforms) {
    start({{"triggerShortcut", R"({"keyCode":49,"modifiers":2560})"}});

    xdotool("key shift+alt+space");
    settle();
    // The pointer has to travel before the panel is expected, as reticleDisplayMinDist isn't set
    // to 0 here. The same move to the right selects the cell that the second press performs.
    xdotool("mousemove_relative 100 0");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("key shift+alt+space");

    waitForStart("fixture-right");
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
}

TEST_F(KeyboardAndUrls, TheHoldShortcutShowsOnKeyDownAndPerformsOnKeyUp) {
    start({{"triggerShortcut", R"({"keyCode":49,"modifiers":2560})"}, {"triggerDownUp", 1}});

    xdotool("keydown shift+alt+space");
    settle();
    xdotool("mousemove_relative 100 0");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    // Space goes up while shift and alt are still held, so the shortcut's own key ends the hold.
    xdotool("keyup space");
    xdotool("keyup shift+alt");

    waitForStart("fixture-right");
}

TEST_F(KeyboardAndUrls, ArrowKeysSteerAndAreReleasedWhenThePanelCloses) {
    start({{"reticleDisplayMinDist", 0}});

    xdotool("keydown alt+super");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("key Right");
    releaseModifiers();

    waitForStart("fixture-right");
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
    // Probed after the panel has closed, since the arrow's grab lasts as long as the panel does in
    // this mode.
    EXPECT_TRUE(anotherClientCanGrab(XK_Right, altSuper));
}

TEST_F(KeyboardAndUrls, VimKeysSteerLikeArrows) {
    start({{"reticleDisplayMinDist", 0}, {"vimKeyShortcuts", 1}});

    xdotool("keydown alt+super");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("key l");
    releaseModifiers();

    waitForStart("fixture-right");
}

TEST_F(KeyboardAndUrls, WithArrowDisplaysAnArrowSummonsAndSelectsAtOnce) {
    start({{"arrowKeysDisplays", 1}});

    xdotool("keydown alt+super");
    // No pointer move and no zero distance: the arrow itself has to bring up the panel as well as
    // select the upper cell.
    xdotool("key Up");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    releaseModifiers();

    waitForStart("fixture-top");
    // The keys stay registered for the next summoning.
    EXPECT_FALSE(anotherClientCanGrab(XK_Up, altSuper));
}

TEST_F(KeyboardAndUrls, TheMiddleButtonSummonsDragsAndPerforms) {
    start({{"reticleMouseButton", 3}});

    // X numbers the buttons left 1, middle 2, right 3, so the setting's 3 is paired with button 2
    // here.
    xdotool("mousedown 2");
    settle();
    xdotool("mousemove_relative 100 0");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    xdotool("mouseup 2");

    waitForStart("fixture-right");
}

TEST_F(KeyboardAndUrls, UrlRequestsFromASecondStartShowAndClose) {
    start();

    // A request the program would not carry out fails the start that was given it.
    EXPECT_EQ(runWaypointer({"http://show"}), 2);
    // The host is still "show", but user info and a port are enough to have the request refused.
    EXPECT_EQ(runWaypointer({"waypointer://evil@show:99"}), 2);
    // One bad URL refuses the whole start: the valid show beside it must not bring up the panel
    // either.
    EXPECT_EQ(runWaypointer({"waypointer://show", "waypointer://open"}), 2);
    EXPECT_FALSE(reticleVisible());

    EXPECT_EQ(runWaypointer({"waypointer://show"}), 0);
    settle();
    xdotool("mousemove_relative 100 0");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    EXPECT_EQ(runWaypointer({"waypointer://close?executing=false"}), 0);
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");

    EXPECT_EQ(runWaypointer({"waypointer://show?appearDist=40"}), 0);
    settle();
    // The move of 100 goes past the requested distance of 40, and its upward direction selects the
    // other cell than before.
    xdotool("mousemove_relative -- 0 -100");
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show again");
    EXPECT_EQ(runWaypointer({"waypointer://close"}), 0);
    waitForStart("fixture-top");
    // The first close, had it performed the right cell, would have started its app first.
    EXPECT_EQ(startsOf("fixture-right"), 0);
}

TEST_F(KeyboardAndUrls, UrlsGivenAtStartAreAppliedOnceTheProgramRuns) {
    writePreferences({{"lastVersion", "1"}, {"mainReticleSpec", mainSet().dump()}});
    // A distance of 0 lets the panel appear without any pointer move, so its showing proves that
    // the URL was applied.
    startWaypointer({"waypointer://show?appearDist=0"});
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    EXPECT_EQ(runWaypointer({}), 0);  // a plain second start is a reopen request
}

}  // namespace
}  // namespace waypointer::e2e
