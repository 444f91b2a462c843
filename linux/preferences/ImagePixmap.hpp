#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>

#include "graphics/Image.hpp"

class QPainter;

namespace waypointer::linux_platform {

// Draws the picture into a rectangle of the painter, at the painter's device pixel ratio.
void paintImage(QPainter& painter, const Image& image, const QRectF& rect);

// The picture drawn at a size in logical pixels, sharp at the device pixel ratio.
QPixmap pixmapOf(const Image& image, const QSize& size, qreal devicePixelRatio);

// The picture as an icon, drawn for each size and ratio it is asked for.
QIcon iconOf(const Image& image);

}  // namespace waypointer::linux_platform
