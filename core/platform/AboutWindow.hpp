#pragma once

#include <functional>
#include <string>

#include "platform/Window.hpp"

namespace waypointer {

// The about window: the program's name and icon, a version line, a copyright line, a link to
// its web page, the licence, a checkbox for automatic update checks, a button that checks for
// updates now and one that closes it.
class AboutWindow : public Window {
public:
    struct Actions {
        // The user switched the checkbox; its new state.
        std::function<void(bool on)> automaticChecksToggled;
        std::function<void()> checkForUpdates;
    };

    virtual void setActions(Actions actions) = 0;
    virtual void setVersionText(const std::string& text) = 0;
    virtual void setCopyrightText(const std::string& text) = 0;
    // No link shows while the address is empty.
    virtual void setWebsite(const std::string& address) = 0;
    virtual void setAutomaticChecksState(bool on) = 0;
};

}  // namespace waypointer
