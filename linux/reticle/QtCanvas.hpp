#pragma once

#include <optional>
#include <vector>

#include <QFont>
#include <QImage>
#include <QRectF>

#include "platform/Canvas.hpp"

class QPainter;
class QPainterPath;

namespace waypointer::linux_platform {

// A picture's canvas over a QPainter. The canvas covers `area` of the painter's coordinates
// and has its origin at the area's bottom left, y up; Qt's y runs down, so every rectangle
// and point is flipped on the way. QPainter has no shadows, so the canvas paints a shape's
// shadow itself, as the shape offset and softened, before the shape.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, const QRectF& area);

    // The Qt rectangle of a rectangle given with its origin at the area's bottom left.
    static QRectF toQtRect(const Rect& rect, const QRectF& area);

    void drawIcon(const IconRef& icon, const Rect& rect) override;
    void drawTinted(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                    const Color& tint) override;
    Color meanColor(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                    const Rect& area) override;
    void fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                         const Color& color) override;
    void fillOval(const Rect& rect, const Color& color) override;
    void strokeOval(const Rect& rect, double lineWidth, const Color& color) override;
    Size measureText(const std::string& text, const TextStyle& style) const override;
    void drawText(const std::string& text, const Point& origin, const TextStyle& style) override;
    Color systemColor(SystemColor which) const override;
    void saveState() override;
    void restoreState() override;
    void setShadow(const Shadow& shadow) override;

private:
    // Device pixels per point: the device's density times the painter's own scale.
    qreal pixelRatio() const;
    // What `draw` draws into `rect`, in a transparent layer of its own at the pixel ratio.
    QImage layerOf(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect) const;
    void fill(const QPainterPath& path, const Color& color);
    void paintShadowOf(const QPainterPath& path, double lineWidth);
    QFont fontFor(const TextStyle& style) const;

    QPainter& painter_;
    QRectF area_;
    std::optional<Shadow> shadow_;
    std::vector<std::optional<Shadow>> savedShadows_;
};

}  // namespace waypointer::linux_platform
