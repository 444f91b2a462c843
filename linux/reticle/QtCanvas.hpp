#pragma once

#include <QRectF>

#include "platform/Canvas.hpp"

class QPainter;
class QPainterPath;

namespace waypointer::linux_platform {

// A picture's canvas over a QPainter. The canvas covers `area` of the painter's coordinates
// and has its origin at the area's bottom left, y up; Qt's y runs down, so every rectangle
// is flipped on the way.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, const QRectF& area);

    // The Qt rectangle of a rectangle given with its origin at the area's bottom left.
    static QRectF toQtRect(const Rect& rect, const QRectF& area);

    void drawIcon(const IconRef& icon, const Rect& rect) override;
    void fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                         const Color& color) override;
    void fillOval(const Rect& rect, const Color& color) override;

private:
    void fill(const QPainterPath& path, const Color& color);

    QPainter& painter_;
    QRectF area_;
};

}  // namespace waypointer::linux_platform
