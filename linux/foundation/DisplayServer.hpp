#pragma once

namespace waypointer::linux_platform {

enum class DisplayServer { none, x11, wayland };

// The display server of the session the program was started in. A Wayland session that also
// runs an X server for older programs (DISPLAY set too) is a Wayland session: global input and
// windows are the compositor's, which X clients cannot reach.
DisplayServer sessionDisplayServer();

}  // namespace waypointer::linux_platform
