/*
 * Paints a fixed-size widget with a ring in its middle, 18 across at the outer edge (radius 8 plus
 * half the width of 2).
 */
#include "preferences/CentreMark.hpp"

#include <QPainter>

namespace waypointer::linux_platform {

namespace {

constexpr qreal ringRadius = 8;
constexpr qreal ringWidth = 2;

}  // namespace

CentreMark::CentreMark(const QSize& size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    setAccessibleName(tr("The pointer"));
}

void CentreMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), ringWidth));
    painter.setBrush(Qt::NoBrush);
    // `QRectF` gives the exact middle: 15 for a width of 30, where `QRect` would give 14.
    const QPointF centre = QRectF(rect()).center();
    painter.drawEllipse(centre, ringRadius, ringRadius);
}

}  // namespace waypointer::linux_platform
