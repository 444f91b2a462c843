/*
 * Renders the file once per size and recolours each rendering.
 */
#include "shell/SymbolicIcon.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace waypointer::linux_platform {

namespace {

constexpr int sizes[] = {16, 22, 24, 32, 48, 64};

}  // namespace

QIcon symbolicIcon(const QString& svgFile, const QColor& color) {
    const QIcon source(svgFile);
    // At a ratio of 2, the 22 entry is asked for with 44 pixels a side.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon tinted;
    for (const int size : sizes) {
        QPixmap pixmap = source.pixmap(QSize(size, size), ratio);
        QPainter painter(&pixmap);
        // SourceIn keeps the pixmap's alpha and replaces its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

}  // namespace waypointer::linux_platform
