#pragma once

#include <memory>
#include <string>

#include "WaypointerHome.hpp"

namespace waypointer::e2e {

// A private headless sway session for one test (scripts/with-sway-session runs the test in
// it), with one virtual pointer and keyboard that the test drives for its whole run.
class SwayDesktop : public WaypointerHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a desktop entry `id`.desktop that starts the Wayland fixture application with
    // the application id `id`, recording each start.
    void installFixtureApp(const std::string& id);

    // One line for the input fixture (see fixture-wayland-input.cpp); `sync` waits until the
    // compositor has handled everything sent before.
    void input(const std::string& command);
    void sync();
    void pointerTo(int x, int y);
    void pointerBy(int dx, int dy);
    void pressAltSuper();
    void releaseAltSuper();

    // Saves the outputs under build/screenshots (grim) and returns the file.
    std::string screenshot(const std::string& name) const;
    // Whether a cell's picture shows at the point: the screen there differs from what the
    // screenshot `desktop` showed without the panel (empty cells are nearly transparent).
    bool pictureShowsAt(int x, int y, const std::string& screenshotName,
                        const std::string& desktop) const;
    std::string swaymsg(const std::string& arguments) const;
    // The application id of the focused window, empty when none has the focus.
    std::string focusedAppId() const;

private:
    std::unique_ptr<ChildProcess> input_;
    int inputFifo_ = -1;
    int syncs_ = 0;
};

}  // namespace waypointer::e2e
