#pragma once

#include <string>

#include "platform/AccessCheck.hpp"

namespace waypointer::linux_platform {

class InputDevices;

// Whether this program may read a touchpad's event device, which udev gives to the `input`
// group. With no touchpad there is nothing to ask for: the access counts as there, and a
// touchpad plugged in later is checked when it comes.
class TouchpadAccess : public AccessCheck {
public:
    explicit TouchpadAccess(InputDevices& devices) : devices_(devices) {}

    bool isGranted() override;
    GrantSteps howToGrant() const override;

    // The command that adds `user` to the `input` group, the name quoted for the shell when
    // it holds anything but the characters user names are made of.
    static std::string grantCommand(const std::string& user);
    static bool canRead(const std::string& devnode);

private:
    InputDevices& devices_;
};

}  // namespace waypointer::linux_platform
