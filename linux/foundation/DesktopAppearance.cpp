/*
 * Decides between light and dark from Qt's application state, read afresh at each call.
 */
#include "foundation/DesktopAppearance.hpp"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace waypointer::linux_platform {

bool desktopIsDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown) {
        return scheme == Qt::ColorScheme::Dark;
    }
#endif
    // Lightness runs from 0 to 255: text at 240 on windows at 40 means dark, equal values mean
    // light.
    const QPalette colors = QGuiApplication::palette();
    return colors.color(QPalette::WindowText).lightness() >
           colors.color(QPalette::Window).lightness();
}

}  // namespace waypointer::linux_platform
