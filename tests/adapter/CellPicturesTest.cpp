#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <QDir>

#include <cmath>
#include <functional>

#include "graphics/ContrastingShade.hpp"
#include "icons/ImageManager.hpp"
#include "icons/TagLabels.hpp"
#include "reticle/QtCanvas.hpp"
#include "settings/Defaults.hpp"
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
QImage render(const std::optional<Image>& picture, int border = 0, qreal pixelRatio = 1) {
    const int length = static_cast<int>((side + 2 * border) * pixelRatio);
    QImage image(length, length, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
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

Color colorOf(const QColor& color) {
    return {color.redF(), color.greenF(), color.blueF(), 1};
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

// A picture of one colour, as a folder icon of that colour would be under its label.
Image plainPicture(Color color) {
    return Image{{side, side}, [color](Canvas& canvas, const Rect& rect) {
                     canvas.fillRoundedRect(rect, 0, 0, color);
                 }};
}

// The letters' contrast with the icon they sit on: the weakest contrast between a pixel the
// letters cover wholly (the colour of their ink) and the same pixel drawn without them; none
// when fewer than `fewest` pixels are covered.
std::optional<double> letterContrast(const QImage& labelled, const QImage& bare, int fewest) {
    // The ink is the colour that differs most from what lies under it.
    QColor ink;
    double furthest = 0;
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < labelled.width(); ++x) {
            const QColor seen = labelled.pixelColor(x, y);
            const QColor under = bare.pixelColor(x, y);
            const double distance = std::abs(seen.red() - under.red()) +
                                    std::abs(seen.green() - under.green()) +
                                    std::abs(seen.blue() - under.blue());
            if (distance > furthest) {
                furthest = distance;
                ink = seen;
            }
        }
    }
    double weakest = std::numeric_limits<double>::infinity();
    int covered = 0;
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < labelled.width(); ++x) {
            const QColor seen = labelled.pixelColor(x, y);
            if (seen != bare.pixelColor(x, y) && near(seen, ink, 2)) {
                ++covered;
                weakest =
                    std::min(weakest, contrastRatio(colorOf(seen), colorOf(bare.pixelColor(x, y))));
            }
        }
    }
    if (covered < fewest) {
        return std::nullopt;
    }
    return weakest;
}

class CellPicturesTest : public ::testing::Test {
protected:
    ImageManager& images() { return context.imageManager(); }

    waypointer::testing::FakePlatform fakes;
    AppContext context{fakes.platform()};
};

TEST_F(CellPicturesTest, AFolderLabelIsCentredAndTagDotsSitBottomLeft) {
    const auto labelled = images().addFolderLabel(whitePicture(), "MP");
    const QImage image = render(images().addTagDots({"Red", "Blue"}, labelled));

    // The label: centred across, its middle at 1/2.1 of the height from the bottom.
    // Found alone, as the dots' shadows share its grey.
    const QRect label = extentOf(render(labelled), toQColor(contrastingShade({1, 1, 1, 1}, 4.5)));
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

// The folders of a light and a dark icon theme, and the plain mid-grey where dark and light
// letters leave the least room, with the pictures saved for a look.
TEST_F(CellPicturesTest, AFolderLabelStandsOutFromAnyFolderIconItSitsOn) {
    struct Case {
        const char* name;
        Image folder;
    };
    const Case cases[]{
        {"light", ImageManager::iconImage({"/usr/share/icons/Adwaita/512x512/places/folder.png"})},
        {"breeze-dark",
         ImageManager::iconImage({"/usr/share/icons/breeze-dark/places/64/folder.svg"})},
        {"mid-grey", plainPicture({0.45, 0.45, 0.45, 1})},
        {"dark", plainPicture({0.16, 0.17, 0.19, 1})},
    };
    QImage strip(4 * side * 2, side * 2, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(2);
    strip.fill(Qt::transparent);
    QPainter stripPainter(&strip);
    int column = 0;
    for (const Case& c : cases) {
        const Image labelled = images().addFolderLabel(c.folder, "MP");
        const QImage drawn = render(labelled, 0, 2);
        stripPainter.drawImage(column++ * side, 0, drawn);
        context.defaults().folderLabel().setValue(FolderLabel::off);
        const QImage bare = render(labelled, 0, 2);
        context.defaults().folderLabel().setValue(FolderLabel::acronym);
        const auto contrast = letterContrast(drawn, bare, 100);
        ASSERT_TRUE(contrast) << c.name;
        EXPECT_GE(*contrast, 3.0) << c.name;
    }
    stripPainter.end();
    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    strip.save(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR "/folder-labels.png"));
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
