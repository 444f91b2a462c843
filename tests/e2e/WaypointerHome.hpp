#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "E2EHarness.hpp"

namespace waypointer::e2e {

// A cell set (its JSON form) whose positions ("t", "r", ...) hold applications, by bundle
// identifier.
nlohmann::json cellSet(int id, const std::map<std::string, std::string>& apps);

std::string shellQuote(const std::string& text);

// What a test of the real program needs on any desktop: fixture applications installed as
// desktop entries in a temporary data folder, a preferences file of the test's choosing, and
// the program itself with its errors kept.
class WaypointerHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a desktop entry `id`.desktop with the given name that runs `exec`.
    void installDesktopEntry(const std::string& id, const std::string& name,
                             const std::string& exec, const std::string& icon,
                             const std::string& extraLines = "");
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

    // The starts a fixture application recorded in `id`.starts.
    int startsOf(const std::string& id) const;
    // The process of the first recorded start, 0 before there is one.
    int firstProcessOf(const std::string& id) const;
    std::filesystem::path startRecord(const std::string& id) const {
        return root_ / (id + ".starts");
    }
    // Whether the program answers on the bus, from its main thread.
    bool programAnswers() const;
    // Returns once the program has handled the input sent so far: the program reads the
    // pointer when it handles an event, so a move sent before it has handled a key press
    // would move the reticle's centre along.
    void settle() const;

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
