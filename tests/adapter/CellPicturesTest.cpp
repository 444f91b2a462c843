#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

#include "icons/ImageManager.hpp"
#include "icons/TagLabels.hpp"
#include "reticle/QtCanvas.hpp"
#include "shell/AppContext.hpp"
#include "testing/FakePlatform.hpp"

using namespace waypointer;
using waypointer::linux_platform::QtCanvas;

namespace {

constexpr int side = 70;
const QColor white(255, 255, 255);

// A picture whose base is plain white, so every mark on it can be found by its colour.
Image whitePicture() {
    return Image{{side, side}, [](Canvas& canvas, const Rect& rect) {
                     canvas.fillRoundedRect(rect, 0, 0, {1, 1, 1, 1});
                 }};
}

// The picture drawn with `border` pixels of room round it, where anything it spills shows.
QImage render(const std::optional<Image>& picture, int border = 0) {
    QImage image(side + 2 * border, side + 2 * border, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QtCanvas canvas(painter, QRectF(border, border, side, side));
    picture->draw(canvas, {{0, 0}, {side, side}});
    return image;
}

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue));
}

bool near(QColor actual, QColor expected, int tolerance = 12) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The bounding box of the pixels close to `color`, in Qt coordinates (y down).
QRect extentOf(const QImage& image, QColor color, int tolerance = 12) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

Color colorOfTag(std::string_view name) {
    for (const auto& label : tagLabels) {
        if (label.name == name) {
            return label.color;
        }
    }
    return {};
}

int pixelsWithin(const QImage& image, QPointF centre, double radius, QColor color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < radius;
            count += inside && near(image.pixelColor(x, y), color, 20);
        }
    }
    return count;
}

class CellPicturesTest : public ::testing::Test {
protected:
    ImageManager& images() { return context.imageManager(); }

    waypointer::testing::FakePlatform fakes;
    AppContext context{fakes.platform()};
};

TEST_F(CellPicturesTest, AFolderLabelIsCentredAndTagDotsSitBottomLeft) {
    const auto labelled = images().addFolderLabel(whitePicture(), false, "MP");
    const QImage image = render(images().addTagDots({"Red", "Blue"}, labelled));

    // The label: centred across, its middle at 1/2.1 of the height from the bottom.
    const QRect label = extentOf(image, toQColor(ImageManager::lightModeFolderTextColor));
    ASSERT_FALSE(label.isEmpty());
    EXPECT_NEAR(label.center().x(), side / 2.0, 2.5);
    EXPECT_NEAR(label.center().y(), side - side / 2.1, 4);
    EXPECT_GT(label.height(), 12);

    // The last tag's dot is leftmost and on top: x 2.5-12.5, then x 10.5-20.5; y 6-16 up.
    const QColor blue = toQColor(colorOfTag("Blue"));
    const QColor red = toQColor(colorOfTag("Red"));
    EXPECT_TRUE(near(image.pixelColor(7, side - 11), blue));
    EXPECT_TRUE(near(image.pixelColor(11, side - 11), blue));
    EXPECT_TRUE(near(image.pixelColor(17, side - 11), red));
    EXPECT_EQ(image.pixelColor(30, side - 11), white);
    EXPECT_EQ(image.pixelColor(7, side - 25), white);
    EXPECT_EQ(image.pixelColor(7, side - 2), white);
}

TEST_F(CellPicturesTest, ABadgeIsARedCircleOrPillAtTheTopRightWithWhiteText) {
    const QColor red = toQColor({1.0, 59.0 / 255, 48.0 / 255, 1});
    const QImage circle = render(ImageManager::addBadge("7", whitePicture()));
    const QRect disc = extentOf(circle, red, 30);
    ASSERT_FALSE(disc.isEmpty());
    // Whatever the font, a circle's centre lies 14 points in from the right and top edges.
    EXPECT_NEAR(disc.center().x(), side - 14, 1.5);
    EXPECT_NEAR(disc.center().y(), 14, 1.5);
    EXPECT_NEAR(disc.width(), disc.height(), 2);
    const QPointF centre = QRectF(disc).center();
    const double radius = disc.width() / 2.0;
    EXPECT_GT(pixelsWithin(circle, centre, 0.6 * radius, white), 3);
    EXPECT_TRUE(near(circle.pixelColor(static_cast<int>(centre.x() - 0.75 * radius),
                                       static_cast<int>(centre.y())),
                     red, 30));
    EXPECT_EQ(circle.pixelColor(4, side - 4), white);

    const QImage pill = render(ImageManager::addBadge("123", whitePicture()));
    const QRect wide = extentOf(pill, red, 30);
    EXPECT_GT(wide.width(), wide.height() + 4);
    EXPECT_NEAR(wide.height(), disc.height(), 2);
    EXPECT_NEAR(wide.center().y(), 14, 1.5);

    // The largest count there is stays on its own picture, its text drawn smaller to fit.
    const int border = side;
    const QImage longest =
        render(ImageManager::addBadge("9223372036854775807", whitePicture()), border);
    const QRect longPill = extentOf(longest, red, 30);
    EXPECT_GE(longPill.left(), border);
    EXPECT_LE(longPill.right(), border + side - 1);
    EXPECT_NEAR(longPill.height(), disc.height(), 2);
    const QRect digits = extentOf(longest.copy(longPill), white, 60);
    EXPECT_GT(digits.width(), longPill.width() / 2);
}

}  // namespace
