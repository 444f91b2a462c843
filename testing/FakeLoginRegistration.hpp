#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/LoginRegistration.hpp"

namespace waypointer::testing {

// A registration in memory. Each change is recorded ("register", "unregister"), and fails with
// `failure` while that is set.
class FakeLoginRegistration : public LoginRegistration {
public:
    bool isRegistered() const override { return registered; }
    std::optional<std::string> registerProgram() override { return change("register", true); }
    std::optional<std::string> unregisterProgram() override { return change("unregister", false); }
    std::optional<std::string> manualStartAdvice() const override { return advice; }

    bool registered = false;
    std::optional<std::string> failure;
    std::optional<std::string> advice;
    std::vector<std::string> changes;

private:
    std::optional<std::string> change(const char* name, bool registeredAfter) {
        changes.push_back(name);
        if (!failure) {
            registered = registeredAfter;
        }
        return failure;
    }
};

}  // namespace waypointer::testing
