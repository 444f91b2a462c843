/*
 * Builds an icon that holds ready-made pixmaps and also reports a theme name. symbolicIcon renders
 * the SVG once per listed size through outlinedPixmap, which tints the shapes twice, dark for the
 * rim and light for the glyph, and stacks them. The pixmaps go into an ordinary QIcon, and
 * NamedIconEngine wraps that icon, forwarding the drawing to it and answering iconName itself.
 */
#include "shell/SymbolicIcon.hpp"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <memory>

namespace waypointer::linux_platform {

namespace {

// Logical sizes; each is multiplied by the device pixel ratio when it is drawn.
constexpr int sizes[] = {16, 22, 24, 32, 48, 64};
const QColor glyphColour(0xf5, 0xf5, 0xf5);
const QColor outlineColour(0x1a, 0x1a, 0x1a);

// The shapes' coverage in one colour.
QImage tinted(const QImage& shapes, const QColor& colour) {
    QImage image = shapes;
    QPainter painter(&image);
    // SourceIn replaces the colour but scales it by the alpha already in the image, so antialiased
    // edges stay soft: a pixel at half coverage ends up as the new colour at half coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

// The glyph over its own outline: the dark shapes drawn once at each neighbouring device
// pixel make a rim one pixel wide around the light ones.
QPixmap outlinedPixmap(const QIcon& source, int size, qreal ratio) {
    // The margin left on every side for the rim. It must be at least 1, because the loops below
    // step by it and would never end with 0. Size 24 at ratio 2 gives an inset of 2, a 48 pixel
    // image and shapes of 44 pixels.
    const int inset = qMax(1, qRound(ratio));
    const QSize device(qRound(size * ratio), qRound(size * ratio));
    // The size is already in device pixels, so the ratio passed is 1.0; the real one would scale
    // it a second time.
    const QImage shapes = source.pixmap(device - QSize(2 * inset, 2 * inset), 1.0)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QImage outline = tinted(shapes, outlineColour);
    // Three steps each way give offsets of 0, inset and 2 * inset, so nine copies surround the
    // glyph's place and still fit the image.
    for (int dy = -inset; dy <= inset; dy += inset) {
        for (int dx = -inset; dx <= inset; dx += inset) {
            painter.drawImage(QPoint(inset + dx, inset + dy), outline);
        }
    }
    painter.drawImage(QPoint(inset, inset), tinted(shapes, glyphColour));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // Set last, so that the 48 pixel image of the example counts as 24 logical pixels.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Draws the given pixmaps and answers for the theme's name.
class NamedIconEngine : public QIconEngine {
public:
    NamedIconEngine(QString name, QIcon pixmaps)
        : name_(std::move(name)), pixmaps_(std::move(pixmaps)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        pixmaps_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmaps_.pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return pixmaps_.pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return pixmaps_.availableSizes(mode, state);
    }
    QString iconName() override { return name_; }
    QString key() const override { return QStringLiteral("NamedIconEngine"); }
    // QIcon clones its engine when a shared copy is about to be changed; the new engine belongs to
    // the caller.
    QIconEngine* clone() const override { return new NamedIconEngine(name_, pixmaps_); }

private:
    QString name_;
    QIcon pixmaps_;
};

}  // namespace

QIcon symbolicIcon(const QString& themeName, const QString& svgFile) {
    const QIcon source(svgFile);
    // The application's ratio is the highest among its screens. Without an application object the
    // pixmaps are drawn at 1.0.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon pixmaps;
    for (const int size : sizes) {
        pixmaps.addPixmap(outlinedPixmap(source, size, ratio));
    }
    // QIcon takes ownership of the engine.
    return QIcon(new NamedIconEngine(themeName, pixmaps));
}

}  // namespace waypointer::linux_platform
