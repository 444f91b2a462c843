#pragma once

#include <QWidget>

namespace waypointer::linux_platform {

// On X11, moves a shown window of ours to the current desktop and asks the window manager to
// activate it as a user's request with the server's current time, which also restores it when
// minimised. False elsewhere (Wayland), where the caller uses Qt's own activation.
bool activateOnCurrentDesktop(QWidget& window);

}  // namespace waypointer::linux_platform
