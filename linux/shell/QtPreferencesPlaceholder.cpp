/*
 * Gives an empty window its title and an initial size, which the user can change.
 */
#include "shell/QtPreferencesPlaceholder.hpp"

namespace waypointer::linux_platform {

QtPreferencesPlaceholder::QtPreferencesPlaceholder() {
    setWindowTitle(QStringLiteral("Waypointer Preferences"));
    resize(560, 420);
}

}  // namespace waypointer::linux_platform
