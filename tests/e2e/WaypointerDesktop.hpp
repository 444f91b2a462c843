#pragma once

#include <memory>
#include <string>

#include "WaypointerHome.hpp"

namespace waypointer::e2e {

// A private X11 desktop for one test, with the program driven through XTest.
class WaypointerDesktop : public WaypointerHome {
protected:
    void SetUp() override;

    // Installs a desktop entry `id`.desktop that starts the fixture application with the
    // given window class (and options) and records each start with the files it was given.
    void installFixtureApp(const std::string& id, const std::string& windowClass,
                           const std::string& icon = "utilities-terminal",
                           const std::string& options = "");
    // Starts the fixture application's window with the class, outside any desktop entry, and
    // waits until it is the active window.
    std::unique_ptr<ChildProcess> startWindow(const std::string& windowClass);
    bool reticleVisible() const;
    std::string activeWindowClass() const;
    void xdotool(const std::string& arguments) const;
    // Holds Alt + Super with the pointer at the screen centre, then moves it by (dx, dy).
    void summonAndMove(int dx, int dy) const;
    void releaseModifiers() const;
    // Summons, moves, waits until the panel shows (saving a screenshot when named) and lets go.
    void summonMoveAndRelease(int dx, int dy, const std::string& screenshotName = "") const;
    // Saves the screen under build/screenshots and returns the file.
    std::string screenshot(const std::string& name) const;
};

}  // namespace waypointer::e2e
