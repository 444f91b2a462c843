/*
 * Draws shapes, text and icons through a QPainter, turning a picture whose origin is bottom left
 * into Qt's coordinates, where y runs down. Shapes and text become painter paths, so they share
 * one way of painting the current shadow beneath themselves. Tinting and colour averaging first
 * draw into a transparent image through a second canvas, then work on its pixels.
 */
#include "reticle/QtCanvas.hpp"

#include <algorithm>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include "reticle/IconResolver.hpp"

namespace waypointer::linux_platform {

namespace {

// Components are held to 0..1 before Qt sees them: a red of 1.2 becomes 1, and -0.1 becomes 0.
QColor toQColor(const Color& color) {
    const auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(
        static_cast<float>(unit(color.red)), static_cast<float>(unit(color.green)),
        static_cast<float>(unit(color.blue)), static_cast<float>(unit(color.alpha)));
}

Color fromQColor(const QColor& color) {
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

// The pixmap's own shape, as large as fits the target and centred in it.
QRectF fittedRect(const QSizeF& pictureSize, const QRectF& target) {
    // A 100 by 50 picture in a 40 by 40 target becomes 40 by 20, leaving 10 free above and below.
    QRectF fitted(QPointF(), pictureSize.scaled(target.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(target.center());
    return fitted;
}

// The red of alerts and badges, the same in both appearances.
constexpr Color alertRed{1.0, 59.0 / 255, 48.0 / 255, 1};

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, const QRectF& area) : painter_(painter), area_(area) {}

// The rectangle's upper edge, maxY, becomes Qt's top. In an area from 0 to 100, a rectangle with
// minY 10 and height 20 has maxY 30, so its top lands at 70.
QRectF QtCanvas::toQtRect(const Rect& rect, const QRectF& area) {
    return {area.left() + rect.minX(), area.bottom() - rect.maxY(), rect.size.width,
            rect.size.height};
}

// Device pixels for each canvas point: a device ratio of 2 under a painter scaled by 1.5 gives 3.
// Only the horizontal scale is read, so it fits painters scaled equally both ways and not rotated.
qreal QtCanvas::pixelRatio() const {
    const qreal device = painter_.device() ? painter_.device()->devicePixelRatioF() : 1.0;
    return device * painter_.transform().m11();
}

// Draws into an image of the rectangle's size with the origin moved to zero; 20 by 10 points at
// ratio 2 take 40 by 20 pixels. The new canvas starts from its own state, so a shadow set on this
// one does not reach the layer.
QImage QtCanvas::layerOf(const std::function<void(Canvas&, const Rect&)>& draw,
                         const Rect& rect) const {
    const QSizeF size(rect.size.width, rect.size.height);
    const qreal pixelRatio = this->pixelRatio();
    QImage layer((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised memory, so it is cleared before anything is blended onto
    // it.
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing);
    QtCanvas layerCanvas(layerPainter, QRectF(QPointF(0, 0), size));
    draw(layerCanvas, {{0, 0}, rect.size});
    layerPainter.end();
    return layer;
}

void QtCanvas::drawTinted(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                          const Color& tint) {
    QImage layer = layerOf(draw, rect);
    QPainter layerPainter(&layer);
    // SourceAtop keeps the layer's alpha: the tint colours only what was drawn, and an opaque tint
    // replaces its colour entirely.
    layerPainter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    layerPainter.fillRect(QRectF(QPointF(0, 0), layer.deviceIndependentSize()), toQColor(tint));
    layerPainter.end();
    painter_.drawImage(toQtRect(rect, area_), layer);
}

Color QtCanvas::meanColor(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                          const Rect& area) {
    const QImage layer = layerOf(draw, rect);
    const qreal pixelRatio = layer.devicePixelRatio();
    // Both rectangles use the same coordinates, so the area is first made relative to the layer:
    // 35 within a rectangle starting at 30 becomes 5.
    const QRectF within =
        toQtRect({{area.minX() - rect.minX(), area.minY() - rect.minY()}, area.size},
                 QRectF(QPointF(0, 0), layer.deviceIndependentSize()));
    // Rounded outwards to whole pixels, then cut to the layer so that the loops stay within its
    // scan lines.
    const QRect pixels =
        QRectF(within.topLeft() * pixelRatio, within.size() * pixelRatio).toAlignedRect() &
        layer.rect();
    // The layer's components are premultiplied: their sums are already weighted by coverage.
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
            alpha += qAlpha(line[x]);
        }
    }
    // Also catches an area outside the layer, where no pixel was summed, before the divisions
    // below.
    if (alpha <= 0) {
        return {0, 0, 0, 0};
    }
    // One opaque red pixel beside a clear one sums to red 255 and alpha 255 over a count of 2: the
    // mean is full red at alpha 0.5.
    const double count = static_cast<double>(pixels.width()) * pixels.height();
    return {red / alpha, green / alpha, blue / alpha, alpha / (255 * count)};
}

void QtCanvas::drawIcon(const IconRef& icon, const Rect& rect) {
    const QRectF target = toQtRect(rect, area_);
    // Rendered for the device's pixel density, so HiDPI screens get a sharp picture.
    const qreal pixelRatio = this->pixelRatio();
    const QPixmap pixmap = iconPixmap(icon, target.size().toSize(), pixelRatio);
    if (pixmap.isNull()) {
        return;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle is in the pixmap's own pixels, while the target is in points. The icon
    // is painted without the canvas shadow.
    painter_.drawPixmap(fittedRect(pixmap.deviceIndependentSize(), target), pixmap,
                        QRectF(pixmap.rect()));
    painter_.restore();
}

void QtCanvas::fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                               const Color& color) {
    QPainterPath path;
    path.addRoundedRect(toQtRect(rect, area_), radiusX, radiusY);
    fill(path, color);
}

void QtCanvas::fillOval(const Rect& rect, const Color& color) {
    QPainterPath path;
    path.addEllipse(toQtRect(rect, area_));
    fill(path, color);
}

void QtCanvas::strokeOval(const Rect& rect, double lineWidth, const Color& color) {
    QPainterPath path;
    path.addEllipse(toQtRect(rect, area_));
    // The shadow goes first so that the line covers it, and gets the line's width so that it is a
    // ring too, not a filled disc.
    paintShadowOf(path, lineWidth);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.strokePath(path, QPen(toQColor(color), lineWidth));
    painter_.restore();
}

QFont QtCanvas::fontFor(const TextStyle& style) const {
    QFont font = QGuiApplication::font();
    // Canvas sizes are points of the picture, whatever the device's dots per inch.
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 72;
    // Qt multiplies point sizes by dpi / 72, and this cancels it: size 12 at 96 dpi is set as 9
    // points, which Qt draws 12 units high.
    font.setPointSizeF(style.size * 72.0 / dpi);
    font.setWeight(style.weight == FontWeight::semibold ? QFont::DemiBold : QFont::Normal);
    return font;
}

Size QtCanvas::measureText(const std::string& text, const TextStyle& style) const {
    const QFontMetricsF metrics(fontFor(style), painter_.device());
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void QtCanvas::drawText(const std::string& text, const Point& origin, const TextStyle& style) {
    const QFont font = fontFor(style);
    const QFontMetricsF metrics(font, painter_.device());
    // The origin is the bottom of the text's box, while Qt places text by its baseline, which lies
    // one descent higher.
    const QPointF baseline(area_.left() + origin.x, area_.bottom() - origin.y - metrics.descent());
    QPainterPath path;
    path.addText(baseline, font, QString::fromStdString(text));
    fill(path, style.color);
}

Color QtCanvas::systemColor(SystemColor which) const {
    if (which == SystemColor::red) {
        return alertRed;
    }
    // Every colour but red gets the palette's window colour, read at each call so that it follows
    // a change of palette.
    return fromQColor(QGuiApplication::palette().color(QPalette::Window));
}

void QtCanvas::saveState() {
    // Only the shadow needs stacking: the drawing methods here save and restore the painter's
    // state themselves.
    savedShadows_.push_back(shadow_);
}

void QtCanvas::restoreState() {
    // A restore without a matching save leaves the current shadow as it is.
    if (savedShadows_.empty()) {
        return;
    }
    shadow_ = savedShadows_.back();
    savedShadows_.pop_back();
}

void QtCanvas::setShadow(const Shadow& shadow) {
    shadow_ = shadow;
}

void QtCanvas::fill(const QPainterPath& path, const Color& color) {
    paintShadowOf(path, 0);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.fillPath(path, toQColor(color));
    painter_.restore();
}

// The shape moved by the offset (y flipped), with a soft edge as wide as the blur radius.
void QtCanvas::paintShadowOf(const QPainterPath& path, double lineWidth) {
    if (!shadow_ || shadow_->color.alpha <= 0) {
        return;
    }
    const QPainterPath shadowPath = path.translated(shadow_->offset.width, -shadow_->offset.height);
    QColor color = toQColor(shadow_->color);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    if (lineWidth > 0) {
        painter_.strokePath(shadowPath, QPen(color, lineWidth));
    } else {
        painter_.fillPath(shadowPath, color);
    }
    if (shadow_->blurRadius > 0) {
        color.setAlphaF(color.alphaF() / 2);
        painter_.strokePath(shadowPath, QPen(color, shadow_->blurRadius + lineWidth));
    }
    painter_.restore();
}

}  // namespace waypointer::linux_platform
