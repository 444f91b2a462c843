#pragma once

#include <memory>

#include "platform/AboutWindow.hpp"
#include "platform/AppListWindow.hpp"
#include "platform/PreferencesWindow.hpp"
#include "platform/Window.hpp"

namespace waypointer {

// Makes the program's auxiliary windows, each hidden until shown. A window the platform does
// not have is absent.
class WindowFactory {
public:
    virtual ~WindowFactory() = default;

    virtual std::unique_ptr<PreferencesWindow> preferencesWindow() = 0;
    virtual std::unique_ptr<AboutWindow> aboutWindow() = 0;
    // The list of installed applications to drag onto the preferences' position buttons.
    virtual std::unique_ptr<AppListWindow> appListWindow() = 0;
    // Shown on the first launch: what the program does and how to summon it, with a button
    // that leads into the preferences (it closes the window).
    virtual std::unique_ptr<Window> welcomeWindow() = 0;
};

}  // namespace waypointer
