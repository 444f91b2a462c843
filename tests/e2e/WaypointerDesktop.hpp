#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "E2EHarness.hpp"

namespace waypointer::e2e {

// A cell set (its JSON form) whose positions ("t", "r", ...) hold applications, by bundle
// identifier.
nlohmann::json cellSet(int id, const std::map<std::string, std::string>& apps);

// A private desktop for one test: fixture applications installed as desktop entries in a
// temporary data folder, a preferences file of the test's choosing, and the real program,
// driven through XTest.
class WaypointerDesktop : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a desktop entry `id`.desktop that starts the fixture application with the
    // given window class (and options) and records each start with the files it was given.
    void installFixtureApp(const std::string& id, const std::string& windowClass,
                           const std::string& icon = "utilities-terminal",
                           const std::string& options = "");
    // The preferences of a user past the first launch (which would show the welcome window
    // over the screen's centre), with the modifiers and display distance it leaves, unless
    // the test sets them.
    void writePreferences(const nlohmann::json& preferences);
    void writePreferencesText(const std::string& text);
    // Starts the program (with these arguments) and waits until it runs.
    void startWaypointer(const std::vector<std::string>& arguments = {});
    // Runs a second start of the program to its end and returns its exit status.
    int runWaypointer(const std::vector<std::string>& arguments);
    // Stops the program and expects a clean exit.
    void stopWaypointer();

    // Starts the fixture application's window with the class, outside any desktop entry, and
    // waits until it is the active window.
    std::unique_ptr<ChildProcess> startWindow(const std::string& windowClass);
    int startsOf(const std::string& id) const;
    // The process of the first recorded start, 0 before there is one.
    int firstProcessOf(const std::string& id) const;
    bool reticleVisible() const;
    std::string activeWindowClass() const;
    void xdotool(const std::string& arguments) const;
    // Returns once the program has handled the input sent so far: the program reads the
    // pointer when it handles an event, so a move sent before it has handled a key press
    // would move the reticle's centre along.
    void settle() const;
    // Whether the program answers on the bus, from its main thread.
    bool programAnswers() const;
    // Holds Alt + Super with the pointer at the screen centre, then moves it by (dx, dy).
    void summonAndMove(int dx, int dy) const;
    void releaseModifiers() const;
    // Summons, moves, waits until the panel shows (saving a screenshot when named) and lets go.
    void summonMoveAndRelease(int dx, int dy, const std::string& screenshotName = "") const;
    // Saves the screen under build/screenshots and returns the file.
    std::string screenshot(const std::string& name) const;

    // Points the helpers that drive and watch a desktop (input, window queries, the program's
    // bus, screenshots) at another private desktop, given as variable assignments for the shell
    // ("DISPLAY=:21 DBUS_SESSION_BUS_ADDRESS=... "); empty for the test's own desktop.
    void driveDesktop(std::string variables) { desktopVariables_ = std::move(variables); }

    std::filesystem::path root_;
    std::filesystem::path configHome_;
    std::filesystem::path dataHome_;
    std::filesystem::path preferencesFile_;
    std::filesystem::path waypointerErrors_;
    std::map<std::string, std::string> environment() const;
    // Added to the environment of every process the test starts.
    std::map<std::string, std::string> extraEnvironment_;

    std::unique_ptr<ChildProcess> waypointer_;
    std::string desktopVariables_;
};

}  // namespace waypointer::e2e
