#pragma once

namespace waypointer::linux_platform {

// The way out of a Qt program on the Wayland platform, taken once the program's own objects
// are gone and before the application object is destroyed. Qt 6.4's Wayland client can
// deadlock while it stops its event threads as the application object goes (one thread waits
// for ever for a read the other prepared and never cancelled), which leaves a program that
// was asked to quit hanging. On Wayland this ends the process at once with `status`, after
// flushing buffered output (and, in sanitizer builds, checking for leaks as the normal exit
// would); on other platforms it returns `status` for the normal exit.
int exitBeforeQtWaylandTeardown(int status);

}  // namespace waypointer::linux_platform
