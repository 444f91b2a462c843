#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "DesktopSession.hpp"
#include "WaylandAppFixture.hpp"
#include "WaylandInjector.hpp"
#include "testing/FakeLog.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "wayland/WaylandDisplay.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;

// A panel fading out after its summoning keeps the overlays on screen only, without input,
// and a summoning that begins before the fade is over takes the keyboard again.
TEST(LayerShellOverlay, ASummoningDuringTheLastPanelsFadeTakesTheKeyboard) {
    // A keyboard for the seat: a headless compositor has none of its own.
    testing_support::WaylandInjector injector(QSize(1280, 800));
    ASSERT_TRUE(injector.isReady());
    WaylandAppFixture app("waypointer.test.alpha");
    ASSERT_TRUE(waitUntil([&] { return app.hasFocus(); }));
    FakeLog log;
    WaylandDisplay display(log);
    LayerShellOverlay overlay(display);
    int keyboardEnters = 0;
    const Subscription modifiers = overlay.addModifierObserver(
        [&](std::uint64_t, bool entering) { keyboardEnters += entering ? 1 : 0; });

    Subscription summoning = overlay.holdForInput();
    ASSERT_TRUE(waitUntil([&] { return keyboardEnters == 1 && !app.hasFocus(); }));
    const Subscription fading = overlay.holdOnScreen();
    summoning.cancel();
    // sway hands the keyboard back as the overlays give up input; KWin only once they go.
    if (std::getenv("SWAYSOCK")) {
        EXPECT_TRUE(waitUntil([&] { return app.hasFocus(); })) << "the keyboard back";
    }
    EXPECT_TRUE(overlay.isMapped());

    summoning = overlay.holdForInput();
    EXPECT_TRUE(waitUntil([&] { return keyboardEnters == 2 && !app.hasFocus(); }))
        << "a summoning during the fade has the keyboard";
}

}  // namespace waypointer::testing
