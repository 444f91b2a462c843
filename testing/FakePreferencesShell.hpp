/*
 * Writes the requests into one list, so a test can check their order across different kinds as
 * well as their content.
 */
#pragma once

#include <string>
#include <vector>

#include "preferences/PreferencesShell.hpp"

namespace waypointer::testing {

// Records each request as one text: "launchOnLogin on"/"launchOnLogin off",
// "installStatusItem", "openAppListWindow", "updateWakeRegistration".
class FakePreferencesShell : public PreferencesShell {
public:
    void setLaunchOnLogin(bool enabled) override {
        calls.push_back(enabled ? "launchOnLogin on" : "launchOnLogin off");
    }
    bool isLaunchOnLoginEnabled() const override { return launchOnLoginEnabled; }
    void installStatusItem() override { calls.push_back("installStatusItem"); }
    void openAppListWindow() override { calls.push_back("openAppListWindow"); }
    void updateWakeRegistration() override { calls.push_back("updateWakeRegistration"); }

    std::vector<std::string> calls;
    // Set by the test alone: setLaunchOnLogin() records the request but leaves this as it is, so a
    // test can let the two disagree.
    bool launchOnLoginEnabled = false;
};

}  // namespace waypointer::testing
