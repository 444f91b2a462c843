#include "preferences/ImagePixmap.hpp"

#include <QIconEngine>
#include <QPainter>

#include "reticle/QtCanvas.hpp"

namespace waypointer::linux_platform {

namespace {

// Draws the picture anew for every size it is asked for: menus and lists ask for small ones,
// in device pixels on screens of a higher ratio.
class ImageIconEngine : public QIconEngine {
public:
    explicit ImageIconEngine(Image image) : image_(std::move(image)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        paintImage(*painter, image_, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return pixmapOf(image_, size, 1);
    }
    QIconEngine* clone() const override { return new ImageIconEngine(image_); }

private:
    Image image_;
};

}  // namespace

void paintImage(QPainter& painter, const Image& image, const QRectF& rect) {
    QtCanvas canvas(painter, rect);
    image.draw(canvas, {{0, 0}, {rect.width(), rect.height()}});
}

QPixmap pixmapOf(const Image& image, const QSize& size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintImage(painter, image, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon iconOf(const Image& image) {
    return QIcon(new ImageIconEngine(image));
}

}  // namespace waypointer::linux_platform
