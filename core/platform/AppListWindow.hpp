#pragma once

#include "platform/AppListView.hpp"
#include "platform/Window.hpp"

namespace waypointer {

// The window that lists the installed applications, to drag onto the preferences' position
// buttons.
class AppListWindow : public Window {
public:
    // The window's content, which its controller fills and listens to.
    virtual AppListView& view() = 0;
};

}  // namespace waypointer
