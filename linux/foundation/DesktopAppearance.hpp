#pragma once

namespace waypointer::linux_platform {

// Whether the desktop shows its dark appearance: the colour scheme the platform reports, else
// a palette whose text is lighter than its windows.
bool desktopIsDark();

}  // namespace waypointer::linux_platform
