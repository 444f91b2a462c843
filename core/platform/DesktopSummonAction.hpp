#pragma once

#include <optional>
#include <string>

namespace waypointer {

// The desktop's own action that summons Waypointer, where the desktop binds no modifier keys
// held on their own: the user gives it a key combination in the desktop's settings. On such a
// desktop the desktop's own shortcuts hold the modifier keys with the arrow keys, which is no
// fault to report; what the user needs to know is whether the action has a combination.
class DesktopSummonAction {
public:
    virtual ~DesktopSummonAction() = default;

    // The action's name as the desktop's settings list it.
    virtual std::string name() const = 0;
    // Where in the desktop's settings the user gives it a combination.
    virtual std::string settingsPlace() const = 0;
    // The combination it has now, as the desktop writes it; none while it has none.
    virtual std::optional<std::string> combination() const = 0;
};

}  // namespace waypointer
