#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "E2EHarness.hpp"

namespace waypointer::e2e {

// A private desktop for one test: fixture applications installed as desktop entries in a
// temporary data folder, a preferences file of the test's choosing, and the real program,
// driven through XTest.
class WaypointerDesktop : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a desktop entry `id`.desktop that starts the fixture application with the
    // given window class and records each start.
    void installFixtureApp(const std::string& id, const std::string& windowClass);
    void writePreferences(const nlohmann::json& preferences);
    void writePreferencesText(const std::string& text);
    void startWaypointer();
    // Stops the program and expects a clean exit.
    void stopWaypointer();

    int startsOf(const std::string& id) const;
    bool reticleVisible() const;
    std::string activeWindowClass() const;
    void xdotool(const std::string& arguments) const;
    // Holds Alt + Super with the pointer at the screen centre, then moves it by (dx, dy).
    void summonAndMove(int dx, int dy) const;
    void releaseModifiers() const;
    void screenshot(const std::string& name) const;

    std::filesystem::path root_;
    std::filesystem::path configHome_;
    std::filesystem::path dataHome_;
    std::filesystem::path preferencesFile_;
    std::filesystem::path waypointerErrors_;
    std::unique_ptr<ChildProcess> waypointer_;
};

}  // namespace waypointer::e2e
