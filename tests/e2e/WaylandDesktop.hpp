#pragma once

#include <memory>
#include <string>

#include "WaypointerHome.hpp"

namespace waypointer::e2e {

// A private Wayland session for one test, with one virtual pointer and keyboard that the test
// drives for its whole run: headless sway or KWin's virtual backend (scripts/with-wayland-session
// runs the test in either). Sway binds the modifier set itself; KWin
// binds only key combinations, so there the panel is summoned by a held shortcut.
class WaylandDesktop : public WaypointerHome {
protected:
    void SetUp() override;
    void TearDown() override;

    bool onSway() const { return onSway_; }

    // Installs a desktop entry `id`.desktop that starts the Wayland fixture application with
    // the application id `id`, recording each start and focus change.
    void installFixtureApp(const std::string& id);
    // With the trigger the session binds added.
    void writePreferences(const nlohmann::json& preferences);

    // One line for the input fixture (see fixture-wayland-input.cpp); `sync` waits until the
    // compositor has handled everything sent before.
    void input(const std::string& command);
    void sync();
    void pointerTo(int x, int y);
    void pointerBy(int dx, int dy);
    // Alt + Super on sway, the held shortcut on KWin.
    void pressTrigger();
    void releaseTrigger();
    // Opens a window of the Wayland fixture application with the app id `id` and waits until
    // it has the focus.
    std::unique_ptr<ChildProcess> openFocusedWindow(const std::string& id);
    // Presses the trigger and waits until the summoning's overlay has taken the focus from the
    // window `id`: the panel opens where the pointer is as the overlay appears, which the
    // compositor may take a while to map.
    void summonFrom(const std::string& id);

    // Saves the outputs under build/screenshots (grim, sway only) and returns the file.
    std::string screenshot(const std::string& name) const;
    // Whether a cell's picture shows at the point: the screen there differs from what the
    // screenshot `desktop` showed without the panel (empty cells are nearly transparent).
    bool pictureShowsAt(int x, int y, const std::string& screenshotName,
                        const std::string& desktop) const;
    std::string swaymsg(const std::string& arguments) const;
    // The calls the session's notification server has taken.
    std::filesystem::path notificationCalls() const { return root_ / "notifications.log"; }
    // Whether the fixture that keeps the record has the keyboard focus.
    bool hasFocus(const std::filesystem::path& record) const;

private:
    // A notification server (python-dbusmock) that logs the calls it takes to `calls`, once it
    // answers on the bus.
    std::unique_ptr<ChildProcess> startNotificationServer(const std::filesystem::path& calls);

    bool onSway_ = false;
    std::unique_ptr<ChildProcess> notifications_;
    std::unique_ptr<ChildProcess> input_;
    int inputFifo_ = -1;
    int syncs_ = 0;
};

}  // namespace waypointer::e2e
