#include "reticle/QtCanvas.hpp"

#include <gtest/gtest.h>
#include <malloc.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <optional>

#include "reticle/IconThemeSelection.hpp"

using namespace waypointer;
using waypointer::linux_platform::QtCanvas;

namespace {

constexpr QRgb red = 0xffff0000;
constexpr QRgb blue = 0xff0000ff;

// Paints into a transparent image of `logicalSize` points at the given pixel density; the
// canvas covers `area` of it.
QImage paint(const std::function<void(Canvas&)>& draw, QSize logicalSize = {100, 100},
             QRectF area = QRectF(0, 0, 100, 100), qreal pixelRatio = 1) {
    QImage image(logicalSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QtCanvas canvas(painter, area);
    draw(canvas);
    return image;
}

QImage paintIcon(const std::string& name, qreal pixelRatio = 1) {
    return paint(
        [&](Canvas& canvas) {
            canvas.drawIcon({name}, {{0, 0}, {70, 70}});
        },
        {70, 70}, QRectF(0, 0, 70, 70), pixelRatio);
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0;
        }
    }
    return count;
}

TEST(QtCanvas, ShapesUseABottomLeftOriginWithinTheArea) {
    // The canvas covers the 80x80 square at (10, 10); its origin is Qt's (10, 90).
    const QImage image = paint(
        [](Canvas& canvas) {
            canvas.fillRoundedRect({{0, 0}, {40, 40}}, 0, 0, {1, 0, 0, 1});
            canvas.fillOval({{40, 40}, {40, 40}}, {0, 0, 1, 1});
        },
        {100, 100}, QRectF(10, 10, 80, 80));

    EXPECT_EQ(image.pixel(30, 70), red);   // bottom-left quarter of the area
    EXPECT_EQ(image.pixel(70, 30), blue);  // top-right quarter
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0);
    EXPECT_EQ(qAlpha(image.pixel(70, 70)), 0);
    EXPECT_EQ(qAlpha(image.pixel(5, 95)), 0);  // outside the area
    EXPECT_EQ(image.pixel(11, 89), red);
}

TEST(QtCanvas, SvgIconsRenderAtTheDevicePixelRatio) {
    // One-unit stripes in a 140-unit picture: drawn into 70 points at ratio 2, every pixel
    // column is one pure stripe. A picture rendered at ratio 1 and scaled up would blur them.
    QTemporaryDir folder;
    QString stripes;
    for (int x = 0; x < 140; x += 2) {
        stripes += QString("<rect x='%1' y='0' width='1' height='140' fill='#ff0000'/>").arg(x);
    }
    const QString path = folder.filePath("stripes.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("<svg xmlns='http://www.w3.org/2000/svg' width='140' height='140' "
                       "viewBox='0 0 140 140' shape-rendering='crispEdges'>"
                       "<rect width='140' height='140' fill='#0000ff'/>%1</svg>")
                   .arg(stripes)
                   .toUtf8());
    file.close();

    const QImage image = paintIcon(path.toStdString(), 2);

    ASSERT_EQ(image.width(), 140);
    for (int x = 20; x < 24; ++x) {
        EXPECT_EQ(image.pixel(x, 70), x % 2 == 0 ? red : blue) << "column " << x;
    }
}

// A repaint draws the same icons again: an image file is decoded once, and again only when
// its modification time or length changes.
TEST(QtCanvas, AnIconFileIsReadOnceUntilItChanges) {
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.bmp");
    const auto writeSquare = [&](QRgb color) {
        QImage square(48, 48, QImage::Format_RGB32);
        square.fill(color);
        ASSERT_TRUE(square.save(path));
    };
    const auto centre = [&] { return paintIcon(path.toStdString()).pixel(35, 35); };
    writeSquare(red);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    file.close();
    EXPECT_EQ(centre(), red);

    // Other pixels of the same length, with the old time put back: the picture is not read.
    writeSquare(blue);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(centre(), red);

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(centre(), blue);
}

TEST(QtCanvas, MissingIconsDrawAGenericIconNeverNothing) {
    const QImage genericApp = paintIcon("application-x-executable");
    const QImage genericFile = paintIcon("text-x-generic");
    ASSERT_GT(opaquePixels(genericApp), 0);
    ASSERT_GT(opaquePixels(genericFile), 0);

    EXPECT_EQ(paintIcon("no-such-icon-anywhere"), genericApp);
    EXPECT_EQ(paintIcon("/no/such/folder/icon.png"), genericFile);
    const QImage folder = paintIcon("folder");
    EXPECT_GT(opaquePixels(folder), 0);
    EXPECT_NE(folder, genericApp);
}

// Bytes the heap holds, large blocks included; nothing where a sanitizer's allocator keeps
// its own books.
std::optional<std::size_t> heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::nullopt;
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

TEST(QtCanvas, AThemeIconKeepsNothingOfItsFullSizeFileBeyondQtsPixmapCache) {
    // The first icon sets up what every later one shares: the theme's index, the image readers.
    ASSERT_GT(opaquePixels(paintIcon("user-home")), 0);
    QPixmapCache::clear();
    const std::optional<std::size_t> before = heapInUse();
    if (!before) {
        GTEST_SKIP() << "the sanitizer's allocator does not report the heap in use";
    }
    // Adwaita scales one 512-pixel picture to every size of these: a mebibyte each, decoded.
    // The pixmap cache has a limit and drops what is least used; nothing else may keep them.
    for (int paint = 0; paint < 2; ++paint) {
        ASSERT_GT(opaquePixels(paintIcon("folder")), 0);
        ASSERT_GT(opaquePixels(paintIcon("text-x-generic")), 0);
    }
    QPixmapCache::clear();
    EXPECT_LT(*heapInUse(), *before + 512 * 1024);
}

TEST(IconThemeSelection, PrefersTheGtkThemeThenAdwaita) {
    QTemporaryDir config;
    QTemporaryDir systemConfig;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", systemConfig.path().toUtf8());
    QDir(config.path()).mkpath("gtk-3.0");
    const auto userThemeIs = [&](const QString& name) {
        QFile file(config.filePath("gtk-3.0/settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Settings]\ngtk-icon-theme-name=" + name + "\n").toUtf8());
    };

    EXPECT_EQ(linux_platform::IconThemeSelection::preferredTheme(), "Adwaita");
    userThemeIs("hicolor");
    EXPECT_EQ(linux_platform::IconThemeSelection::preferredTheme(), "hicolor");
    userThemeIs("NoSuchTheme");
    EXPECT_EQ(linux_platform::IconThemeSelection::preferredTheme(), "Adwaita");
}

}  // namespace

TEST(QtCanvas, ATintColoursOnlyTheOpaquePixelsOfItsLayer) {
    const QImage image = paint([](Canvas& canvas) {
        canvas.drawTinted(
            [](Canvas& layer, const Rect& rect) {
                // A square in the layer's lower-left quarter.
                layer.fillRoundedRect({rect.origin, {rect.size.width / 2, rect.size.height / 2}}, 0,
                                      0, Color{1, 0, 0, 1});
            },
            {{20, 20}, {60, 60}}, Color{0, 0, 1, 1});
    });
    // Qt's y grows downwards: the lower-left quarter of the layer lies at x 20..50, y 50..80.
    EXPECT_EQ(image.pixel(35, 65), blue);
    EXPECT_EQ(qAlpha(image.pixel(65, 35)), 0) << "transparent pixels stay transparent";
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0) << "nothing outside the layer";
}
