#pragma once

#include "platform/PreferencesView.hpp"
#include "platform/Window.hpp"

namespace waypointer {

// The window in which the user configures the program. It tells its delegate each time it
// becomes the key window, so the catalogue of installed applications can be renewed.
class PreferencesWindow : public Window {
public:
    // The window's content, which its controller fills and listens to.
    virtual PreferencesView& view() = 0;
};

}  // namespace waypointer
