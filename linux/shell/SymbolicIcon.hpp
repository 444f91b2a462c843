#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace waypointer::linux_platform {

// A one-colour icon from an SVG file, drawn in the given colour at the sizes status areas and
// menus use, so it reads on the light or dark background that colour was chosen for. The
// file's own colour only sets each shape's coverage.
QIcon symbolicIcon(const QString& svgFile, const QColor& color);

}  // namespace waypointer::linux_platform
