#include "reticle/QtCanvas.hpp"

#include <algorithm>

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "reticle/IconResolver.hpp"

namespace waypointer::linux_platform {

namespace {

QColor toQColor(const Color& color) {
    const auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(
        static_cast<float>(unit(color.red)), static_cast<float>(unit(color.green)),
        static_cast<float>(unit(color.blue)), static_cast<float>(unit(color.alpha)));
}

// The pixmap's own shape, as large as fits the target and centred in it.
QRectF fittedRect(const QSizeF& pictureSize, const QRectF& target) {
    QRectF fitted(QPointF(), pictureSize.scaled(target.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(target.center());
    return fitted;
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter, const QRectF& area) : painter_(painter), area_(area) {}

QRectF QtCanvas::toQtRect(const Rect& rect, const QRectF& area) {
    return {area.left() + rect.minX(), area.bottom() - rect.maxY(), rect.size.width,
            rect.size.height};
}

void QtCanvas::drawIcon(const IconRef& icon, const Rect& rect) {
    const QRectF target = toQtRect(rect, area_);
    // Rendered for the device's pixel density, so HiDPI screens get a sharp picture.
    const qreal pixelRatio = painter_.device() ? painter_.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = resolveIcon(icon).pixmap(target.size().toSize(), pixelRatio);
    if (pixmap.isNull()) {
        return;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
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

void QtCanvas::fill(const QPainterPath& path, const Color& color) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.fillPath(path, toQColor(color));
    painter_.restore();
}

}  // namespace waypointer::linux_platform
