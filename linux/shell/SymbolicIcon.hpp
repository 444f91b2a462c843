#pragma once

#include <QIcon>
#include <QString>

namespace waypointer::linux_platform {

// A one-colour icon for a panel. It carries the name of the symbolic icon installed with the
// program, so a panel that looks icons up by name draws the theme's file in its own colours.
// Panels that draw the pixmaps instead know nothing of our palette, and their background may
// be light or dark: the pixmaps are the SVG file's shapes in a light colour with a dark
// outline, so they stand out from either. The file's own colour only sets each shape's
// coverage.
QIcon symbolicIcon(const QString& themeName, const QString& svgFile);

}  // namespace waypointer::linux_platform
