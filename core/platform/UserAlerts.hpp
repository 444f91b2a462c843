#pragma once

#include <string>

namespace waypointer {

// Tells the person at the desktop about a problem in work they started and the program
// carries on in the background, in a message the desktop shows outside the program's windows.
class UserAlerts {
public:
    virtual ~UserAlerts() = default;

    // The title says what happened in a few words; the message gives the details, one per
    // line.
    virtual void show(const std::string& title, const std::string& message) = 0;
};

}  // namespace waypointer
