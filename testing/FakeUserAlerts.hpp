/*
 * Records alerts as pairs of title and message in the order shown. An alert compares field by
 * field and can be streamed, so a test can match the whole list against the expected one and read
 * both.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/UserAlerts.hpp"

namespace waypointer::testing {

// Keeps every alert shown.
class FakeUserAlerts : public UserAlerts {
public:
    struct Alert {
        std::string title;
        std::string message;
        bool operator==(const Alert&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Alert& alert) {
            return out << "{" << alert.title << " | " << alert.message << "}";
        }
    };

    void show(const std::string& title, const std::string& message) override {
        shown.push_back({title, message});
    }

    std::vector<Alert> shown;
};

}  // namespace waypointer::testing
