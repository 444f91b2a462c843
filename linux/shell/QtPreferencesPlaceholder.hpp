#pragma once

#include "platform/PreferencesWindow.hpp"
#include "shell/QtShellWindow.hpp"

namespace waypointer::linux_platform {

// An empty window titled as the preferences will be, standing in for them until they are
// built: the tray's "Preferences…", the welcome window and a second start open it.
class QtPreferencesPlaceholder : public QtShellWindow<PreferencesWindow> {
public:
    QtPreferencesPlaceholder();
};

}  // namespace waypointer::linux_platform
