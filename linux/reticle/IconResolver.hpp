#pragma once

#include <QIcon>
#include <QStyle>

#include "graphics/IconRef.hpp"

namespace waypointer::linux_platform {

// Turns an icon's name into something drawable, never into nothing: an absolute path loads
// that file (SVG through Qt's SVG icon engine), any other name is looked up in the icon
// theme. A missing icon becomes a generic file icon (for a path) or application icon.
QIcon resolveIcon(const IconRef& icon);

// The theme's icon of that name, looked up in the user's icon theme (applied first, so the
// same icon shows on every start), else Qt's built-in picture.
QIcon themeIcon(const QString& name, QStyle::StandardPixmap builtIn);

// The icon drawn at the size (in points) and pixel ratio. An image file is decoded once for
// each size and kept until the file changes: a repaint draws the same few icons again.
QPixmap iconPixmap(const IconRef& icon, const QSize& size, qreal pixelRatio);

}  // namespace waypointer::linux_platform
