#pragma once

#include "shell/QtShellWindow.hpp"

namespace waypointer::linux_platform {

// Shown on the first launch: what Waypointer does and how to summon it. Its button closes it,
// which leads into the preferences.
class QtWelcomeWindow : public QtShellWindow<Window> {
public:
    QtWelcomeWindow();
};

}  // namespace waypointer::linux_platform
