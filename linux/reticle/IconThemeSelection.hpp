#pragma once

#include <QString>

namespace waypointer::linux_platform::IconThemeSelection {

// The first installed of: the theme named by the user's GTK settings (gtk-icon-theme-name),
// Adwaita, hicolor.
QString preferredTheme();

// Without a desktop of its own Qt knows only hicolor, which holds few icons: use the user's
// theme instead. A theme that Qt got from the desktop is kept. Runs its work once.
void applyOnce();

}  // namespace waypointer::linux_platform::IconThemeSelection
