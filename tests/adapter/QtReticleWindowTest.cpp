#include "reticle/QtReticleWindow.hpp"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "foundation/ScreenCoordinates.hpp"
#include "reticle/CompositorDetection.hpp"
#include "reticle/ReticleLayout.hpp"
#include "x11/QtPointerLocator.hpp"

using namespace waypointer;
using waypointer::linux_platform::QtReticleWindow;

namespace {

constexpr int timeoutMs = 10000;
const double side = ReticleLayout::windowSize;

// A picture that fills its rectangle with one colour.
Image solidSquare(QRgb rgb) {
    const Color color{qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0, 1};
    // Fills whatever rectangle it is handed, so the coloured pixels show exactly which frame the
    // window chose for the picture.
    return {{70, 70}, [color](Canvas& canvas, const Rect& rect) {
                canvas.fillRoundedRect(rect, 0, 0, color);
            }};
}

// A point of ReticleLayout (origin at the window's bottom left) as a pixel of the window.
QPoint pixelAt(const Point& point) {
    // Flips y and drops the fraction. A y equal to side gives row 0, while a y of 0 gives row
    // side, one past the last row, so samples must lie a little inside the lower edge.
    return {static_cast<int>(point.x), static_cast<int>(side - point.y)};
}

QImage render(QtReticleWindow& window) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent makes alpha 0 mean that the window painted nothing at that pixel.
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// The highlight covers the whole cell; its left edge's middle lies outside the picture.
QPoint highlightSample(Directional d) {
    const Rect cell = ReticleLayout::cellFrame(d);
    return pixelAt({cell.minX() + 3, cell.center().y});
}

TEST(QtReticleView, EachPictureAppearsInItsOwnFrameTheRightWayUp) {
    QtReticleWindow window;
    std::map<Directional, QRgb> colors;
    for (const Directional d : allDirectionals) {
        // Red rises and green falls with the raw value, so no two cells share a colour: a raw
        // value of 3 gives (60, 195, 100). Raw values up to 12 keep both channels within 0 to 255.
        colors[d] = qRgb(20 * rawValue(d), 255 - 20 * rawValue(d), 100);
        window.setCellImage(d, solidSquare(colors[d]));
    }

    const QImage image = render(window);

    for (const Directional d : allDirectionals) {
        const Rect frame = ReticleLayout::pictureFrame(d);
        EXPECT_EQ(image.pixel(pixelAt(frame.center())), colors[d]) << nameOf(d);
        // The frame's corners are inside; one point beyond its left edge is not.
        EXPECT_EQ(image.pixel(pixelAt({frame.minX() + 0.5, frame.maxY() - 0.5})), colors[d]);
        // Half a point inside the edge lands on the outermost pixel: with a right edge at 80, 79.5
        // is cut to column 79. Sampling two opposite corners catches a frame that is shifted or
        // too small.
        EXPECT_EQ(image.pixel(pixelAt({frame.maxX() - 0.5, frame.minY() + 0.5})), colors[d]);
        EXPECT_EQ(qAlpha(image.pixel(pixelAt({frame.minX() - 1, frame.center().y}))), 0);
    }
    // Top left is at the top left of the window.
    EXPECT_EQ(image.pixel(53, 53), colors[Directional::tl]);
    // These fixed pixels do not go through pixelAt, so a flip made wrongly in both the helper and
    // the window would still show up here.
    EXPECT_EQ(image.pixel(232, 232), colors[Directional::br]);
}

TEST(QtReticleView, HighlightRunningMarkAndPanelShowOnlyWhenAsked) {
    QtReticleWindow window;
    const Rect bottomCell = ReticleLayout::cellFrame(Directional::b);
    // Close to the cell's lower edge, where the running mark is drawn.
    const QPoint markSample = pixelAt({bottomCell.center().x, bottomCell.minY() + 4});
    const QPoint panelSample = pixelAt({3, side / 2});  // in the padding, outside every cell

    QImage image = render(window);
    EXPECT_EQ(qAlpha(image.pixel(highlightSample(Directional::t))), 0);
    EXPECT_EQ(qAlpha(image.pixel(markSample)), 0);
    EXPECT_EQ(qAlpha(image.pixel(panelSample)), 0);

    window.setHighlightVisible(Directional::t, true);
    window.setRunningMarkVisible(Directional::b, true);
    window.setBackgroundVisible(true);
    image = render(window);
    EXPECT_GT(qAlpha(image.pixel(highlightSample(Directional::t))), 0);
    // Both samples show the bare panel, so they must match to the bit; a highlight spilling into
    // the neighbouring cell would change the first.
    EXPECT_EQ(image.pixel(highlightSample(Directional::tl)), image.pixel(panelSample))
        << "only the highlighted cell differs from the panel";
    EXPECT_NE(image.pixel(markSample), image.pixel(panelSample));
    EXPECT_GT(qAlpha(image.pixel(panelSample)), 0);

    // The running mark stays on; only the highlight and the panel are taken away, and their
    // samples must be fully clear again.
    window.setHighlightVisible(Directional::t, false);
    window.setBackgroundVisible(false);
    image = render(window);
    EXPECT_EQ(qAlpha(image.pixel(highlightSample(Directional::t))), 0);
    EXPECT_EQ(qAlpha(image.pixel(panelSample)), 0);
}

TEST(QtReticleView, AnEmptyCellIsNearlyInvisible) {
    QtReticleWindow window;
    window.setContainerLook(Directional::l, ContainerLook::nearlyHidden);
    // An opaque red picture is set so that the low alpha below can come only from the container's
    // look and not from an empty cell.
    window.setCellImage(Directional::l, solidSquare(qRgb(255, 0, 0)));

    const QImage image = render(window);

    const QRgb pixel = image.pixel(pixelAt(ReticleLayout::pictureFrame(Directional::l).center()));
    // One step of 255 is allowed, since this look is nearly but not necessarily fully transparent.
    EXPECT_LE(qAlpha(pixel), 1);
}

TEST(QtReticleView, FlashTurnsTheHighlightToTheAccentAndBack) {
    QtReticleWindow window;
    window.setHighlightVisible(Directional::r, true);
    const QPoint sample = highlightSample(Directional::r);
    const QRgb normal = render(window).pixel(sample);

    window.flashHighlight(Directional::r);
    // No events are handled between the flash and this rendering, so a timer cannot have ended the
    // flash yet.
    const QRgb flashed = render(window).pixel(sample);
    EXPECT_NE(flashed, normal);
    EXPECT_GT(qBlue(flashed), qRed(flashed));

    // The flash ends by itself: waiting runs the event loop, and each poll renders afresh until
    // the colour recorded before it returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return render(window).pixel(sample) == normal; }, timeoutMs));
}

TEST(QtReticleView, AppearanceFollowsThePalette) {
    QtReticleWindow window;
    const QPalette original = QApplication::palette();
    struct Case {
        QColor window;
        QColor text;
        bool dark;
    };
    for (const Case& c : {Case{QColor(30, 30, 30), Qt::white, true},
                          Case{QColor(240, 240, 240), Qt::black, false}}) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        // The palette belongs to the whole application, so the window has to notice the change
        // without being told directly. For the same reason the original is put back after the
        // loop, or later tests would draw with these colours.
        QApplication::setPalette(palette);
        EXPECT_EQ(window.isDarkAppearance(), c.dark);
    }
    QApplication::setPalette(original);
}

// Qt's window ids are X window ids, which fit 32 bits.
xcb_window_t xcbWindow(WId window) {
    return static_cast<xcb_window_t>(window);
}

// Reads what the X server and the window manager say about windows.
class X11Probe {
public:
    // Borrows the connection that Qt already has, so there is nothing to disconnect. On a platform
    // other than X11 the interface is null, the connection stays null, and the tests are skipped
    // before any query is made.
    X11Probe() {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr;
        if (connection_) {
            // Takes the root window of the first X screen, which all the root queries below refer
            // to.
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    bool available() const { return connection_ != nullptr; }

    // Reads a property as 32-bit items. A missing property, a failed request or another item
    // format gives an empty vector. The length of 1024 counts four-byte units, so a longer
    // property is cut off after 1024 items.
    std::vector<uint32_t> cardinals(WId window, const char* property) const {
        const xcb_atom_t atom = intern(property);
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, xcbWindow(window), atom,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // The value length is in bytes: 12 bytes make three items.
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        // Replies are allocated by xcb and belong to the caller. A failed request gives null,
        // which free accepts, so no path needs a separate check here.
        std::free(reply);
        return values;
    }

    xcb_window_t activeWindow() const {
        const auto values = cardinals(root_, "_NET_ACTIVE_WINDOW");
        return values.empty() ? XCB_NONE : values[0];
    }
    // Asks the X server itself, while activeWindow() repeats what the window manager announced. A
    // window that bypasses the manager could take the input focus without the announcement
    // changing, so the focus test checks both.
    xcb_window_t inputFocus() const {
        auto* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return focus;
    }
    // Lists the windows the window manager looks after, from which taskbars and pagers take their
    // entries.
    std::vector<uint32_t> clientList() const { return cardinals(root_, "_NET_CLIENT_LIST"); }

    bool isViewable(WId window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, xcbWindow(window)), nullptr);
        // Viewable means that the window and all its ancestors are mapped, so a window inside an
        // unmapped frame does not count.
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    // Gives the size in the server's pixels, which differs from Qt's size on a scaled monitor; an
    // invalid QSize stands for a failed request.
    QSize size(WId window) const {
        auto* reply = xcb_get_geometry_reply(
            connection_, xcb_get_geometry(connection_, xcbWindow(window)), nullptr);
        const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        return size;
    }
    // The window's top-left corner on the root window, in X's pixels (y down).
    QPoint rootPosition(WId window) const {
        // Translates the window's own (0, 0) to the root. Plain geometry would be relative to the
        // parent, which is a frame window once a window manager has reparented the window.
        auto* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, xcbWindow(window), root_, 0, 0),
            nullptr);
        const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
        std::free(reply);
        return position;
    }
    xcb_window_t topmostViewable() const {
        auto* reply =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        xcb_window_t topmost = XCB_NONE;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i) {
            if (isViewable(children[i])) {
                // The server lists children from bottom to top, so the last viewable one wins: if
                // A and C are viewable and B between them is not, the result is C.
                topmost = children[i];
            }
        }
        std::free(reply);
        return topmost;
    }

private:
    xcb_atom_t intern(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
};

// Reads one pixel from the screen itself, so it sees the result of stacking and compositing and
// not just what one widget painted. The alpha bits are forced on to make the value comparable with
// qRgb, which is opaque.
QRgb screenPixel(const QPoint& qtGlobal) {
    return QGuiApplication::primaryScreen()
               ->grabWindow(0, qtGlobal.x(), qtGlobal.y(), 1, 1)
               .toImage()
               .pixel(0, 0) |
           0xff000000;
}

// An ordinary application window, filled with one colour: the app the user came from.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QColor color) {
        setWindowTitle("backdrop");
        setAutoFillBackground(true);
        paintWith(color);
        setGeometry(100, 80, 1000, 860);
    }
    void paintWith(QColor color) {
        // The background is filled from the palette, so changing the Window colour and asking for
        // an update recolours the whole window, even while it is shown.
        QPalette colors = palette();
        colors.setColor(QPalette::Window, color);
        setPalette(colors);
        update();
    }
};

// Shares the probe and the steps that bring a backdrop and the panel on screen in a known order.
class QtReticleWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!probe_.available()) {
            // Skipping in SetUp keeps the test body from running, so the bodies can use the probe
            // without checking for a connection.
            GTEST_SKIP() << "needs an X11 display";
        }
    }

    // Shows the backdrop, waits until the window manager made it the active window and it is
    // painted, and puts the panel's centre on the backdrop's centre.
    void showBackdropThenPanel(Backdrop& backdrop, QtReticleWindow& panel) {
        backdrop.show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return probe_.activeWindow() == backdrop.winId(); }, timeoutMs));
        const QPoint center = backdrop.mapToGlobal(backdrop.rect().center());
        const QRgb backdropColor = backdrop.palette().color(QPalette::Window).rgb();
        // The backdrop must really be on screen before the panel appears: without a compositor the
        // panel keeps a picture of what lay beneath it at that moment.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return screenPixel(center) == backdropColor; }, timeoutMs));
        const Point centre = linux_platform::fromQtGlobal(center);
        // The frame origin is the bottom left corner with y upwards, so half a side is subtracted
        // in both directions to centre the panel.
        panel.setFrameOrigin({centre.x - side / 2, centre.y - side / 2});
        panel.orderFront();
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe_.isViewable(panel.winId()); }, timeoutMs));
    }

    QPoint globalPixel(const QtReticleWindow& panel, const Point& inWindow) const {
        return panel.geometry().topLeft() + pixelAt(inWindow);
    }

    X11Probe probe_;
};

// The desktop's font resolution doubles while the program runs, and goes back: the shown panel
// follows each change around its centre, its cells painted and clicked where they now are.
TEST_F(QtReticleWindowOnX11, TheShownPanelFollowsTheDesktopsFontResolution) {
    const auto setDpi = [](int dpi) {
        QProcess::execute("sh", {"-c", QString("echo 'Xft.dpi: %1' | xrdb -merge").arg(dpi)});
    };
    setDpi(96);
    Backdrop backdrop(Qt::red);
    QtReticleWindow panel;
    panel.setCellImage(Directional::t, solidSquare(qRgb(0, 255, 0)));
    std::vector<Directional> clicks;
    panel.setClickHandler([&](Directional d) { clicks.push_back(d); });
    showBackdropThenPanel(backdrop, panel);
    const QPointF centre = QRectF(panel.geometry()).center();
    EXPECT_EQ(panel.width(), side);

    setDpi(192);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.width() == 2 * side; }, timeoutMs));
    EXPECT_EQ(panel.frameSize().width, 2 * side);
    EXPECT_EQ(QRectF(panel.geometry()).center(), centre);
    const QPoint picture = pixelAt(ReticleLayout::pictureFrame(Directional::t).center()) * 2;
    EXPECT_EQ(render(panel).pixel(picture), qRgb(0, 255, 0));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(picture),
                        panel.mapToGlobal(QPointF(picture)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&panel, &release);
    EXPECT_EQ(clicks, std::vector<Directional>{Directional::t});

    setDpi(96);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.width() == side; }, timeoutMs));
}

TEST_F(QtReticleWindowOnX11, ShowingAndClickingNeverTakesTheFocusFromTheActiveApp) {
    Backdrop backdrop(Qt::red);
    QtReticleWindow panel;
    std::vector<Directional> clicks;
    panel.setClickHandler([&](Directional d) { clicks.push_back(d); });
    showBackdropThenPanel(backdrop, panel);
    ASSERT_TRUE(panel.isVisible());

    const QPoint target = globalPixel(panel, ReticleLayout::cellFrame(Directional::bl).center());
    // The click goes through the X server like a real one. A simulated Qt click would skip the
    // server's part, where a focus change could happen.
    QProcess::execute("xdotool", {"mousemove", QString::number(target.x()),
                                  QString::number(target.y()), "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, timeoutMs));

    // Comparing the whole list also proves that one click is reported once.
    EXPECT_EQ(clicks, std::vector<Directional>{Directional::bl});
    EXPECT_EQ(probe_.activeWindow(), backdrop.winId());
    EXPECT_EQ(probe_.inputFocus(), backdrop.winId());
    // The panel itself is the root's child here, so finding its own id on top also shows that no
    // window manager frame was put around it.
    EXPECT_EQ(probe_.topmostViewable(), panel.winId());
    const auto clients = probe_.clientList();
    EXPECT_NE(std::find(clients.begin(), clients.end(), backdrop.winId()), clients.end());
    EXPECT_EQ(std::find(clients.begin(), clients.end(), panel.winId()), clients.end())
        << "the panel stays out of taskbars and pagers";

    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
    // Qt reports the panel hidden at once, while the server needs a moment to unmap it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !probe_.isViewable(panel.winId()); }, timeoutMs));
}

TEST_F(QtReticleWindowOnX11, SitsExactlyWhereItsFrameOriginPutsIt) {
    QtReticleWindow panel;
    const Point origin{400 - side / 2, 300 - side / 2};  // centred on (400, 300)
    panel.setFrameOrigin(origin);
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe_.isViewable(panel.winId()); }, timeoutMs));

    const int screenHeight = QGuiApplication::primaryScreen()->virtualGeometry().height();
    const QPoint topLeft = probe_.rootPosition(panel.winId());
    EXPECT_EQ(topLeft.x() + side / 2, 400);
    // Turns the server's downward y back into an upward one: on a screen 1024 high, a centre 300
    // above the bottom lies on row 724.
    EXPECT_EQ(screenHeight - (topLeft.y() + side / 2), 300);
    EXPECT_EQ(panel.frameOrigin(), origin);
    EXPECT_EQ(panel.frameSize(), (Size{side, side}));
}

TEST_F(QtReticleWindowOnX11, AlphaAnimationReachesZero) {
    QtReticleWindow panel;
    panel.orderFront();
    panel.setAlpha(1);

    panel.animateAlpha(0, 0.35);

    // The window manager and compositors read the opacity from this property.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The property must exist and hold a single 0. A missing one would read as an empty
            // vector and fail, as it should: without the property a window counts as opaque.
            return probe_.cardinals(panel.winId(), "_NET_WM_WINDOW_OPACITY") ==
                   std::vector<uint32_t>{0};
        },
        timeoutMs));
    EXPECT_EQ(panel.windowOpacity(), 0);
    // Setting the alpha directly after the fade must take effect at once, so the panel can be
    // shown again.
    panel.setAlpha(1);
    EXPECT_EQ(panel.windowOpacity(), 1);
}

// Keeps the region of every paint the panel receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // Returning false lets the event go on to the widget, which still paints itself.
        return false;
    }

    // What the next paint covers, once the changes made in `change` are painted.
    template <typename Change>
    QRegion paintedAfter(Change change) {
        // Clears the old region, makes the change and waits for at least one more paint. Events
        // still pending are then handled so that a change painted in several steps is added up. A
        // change that causes no paint runs into the time limit and gives an empty region.
        painted = QRegion();
        const int before = paints;
        change();
        if (!QTest::qWaitFor([&] { return paints > before; }, timeoutMs)) {
            return {};
        }
        QCoreApplication::processEvents();
        return painted;
    }

    QRegion painted;
    int paints = 0;
};

QRegion cellPixels(Directional d) {
    const Rect frame = ReticleLayout::cellFrame(d);
    // A cell's upper edge is its maxY, which the flip turns into the rectangle's top row.
    return QRect(pixelAt({frame.minX(), frame.maxY()}),
                 QSize(static_cast<int>(frame.size.width), static_cast<int>(frame.size.height)));
}

TEST_F(QtReticleWindowOnX11, ASelectionChangeRepaintsOnlyTheCellsItChanges) {
    QtReticleWindow panel;
    panel.setBackgroundVisible(true);
    for (const Directional d : allDirectionals) {
        panel.setCellImage(d, solidSquare(qRgb(0, 20 * rawValue(d), 0)));
    }
    PaintRecorder recorder(panel);
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.paints > 0; }, timeoutMs));
    // Lets the first, full paints finish; one arriving later would be counted with the first
    // change and make its region too large.
    QCoreApplication::processEvents();

    EXPECT_EQ(recorder.paintedAfter([&] { panel.setHighlightVisible(Directional::t, true); }),
              cellPixels(Directional::t));
    // Moving on: the cell left and the cell entered. Asking for what already shows paints
    // nothing.
    EXPECT_EQ(recorder.paintedAfter([&] {
        panel.setHighlightVisible(Directional::t, false);
        panel.setHighlightVisible(Directional::r, true);
        panel.setHighlightVisible(Directional::r, true);
        panel.setHighlightVisible(Directional::c, false);
        panel.setRunningMarkVisible(Directional::l, false);
    }),
              cellPixels(Directional::t) + cellPixels(Directional::r));
    // The flash and its return to normal touch the same cell, so the region is the same whether or
    // not both fall within the wait.
    EXPECT_EQ(recorder.paintedAfter([&] { panel.flashHighlight(Directional::r); }),
              cellPixels(Directional::r));
}

// Clear parts of the panel show the backdrop, never black: with a compositor by blending, live;
// without one through the picture of what lay beneath when the panel was shown.
class QtReticleWindowTranslucency : public QtReticleWindowOnX11 {
protected:
    // Leaves the centre cell without a picture and expects the backdrop's colour there, so callers
    // must pass a red backdrop.
    void expectBackdropShowsThroughAnEmptyCell(QtReticleWindow& panel, Backdrop& backdrop) {
        panel.setCellImage(Directional::t, solidSquare(qRgb(0, 255, 0)));
        showBackdropThenPanel(backdrop, panel);
        // Once the picture in t is on screen, the whole panel has been painted.
        const QPoint picture =
            globalPixel(panel, ReticleLayout::pictureFrame(Directional::t).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return screenPixel(picture) == qRgb(0, 255, 0); }, timeoutMs));
        // Kept in the fixture so that a test can sample the same spot again after changing the
        // backdrop.
        emptyCell_ = globalPixel(panel, ReticleLayout::pictureFrame(Directional::c).center());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return screenPixel(emptyCell_) == qRgb(255, 0, 0); }, timeoutMs))
            << "seen: " << std::hex << screenPixel(emptyCell_);
    }

    // picom over the private display, until the process ends; ready once it owns the
    // compositing selection.
    static void startCompositor(QProcess& compositor, const QStringList& options = {}) {
        compositor.start("picom",
                         QStringList{"--backend", "xrender", "--config", "/dev/null"} + options);
        ASSERT_TRUE(compositor.waitForStarted(timeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([] { return linux_platform::compositorRunning(); }, timeoutMs));
    }

    QPoint emptyCell_;
};

TEST_F(QtReticleWindowTranslucency, WithoutACompositorTheBackdropIsPaintedBeneath) {
    ASSERT_FALSE(linux_platform::compositorRunning());
    Backdrop backdrop(Qt::red);
    QtReticleWindow panel;
    expectBackdropShowsThroughAnEmptyCell(panel, backdrop);
}

TEST_F(QtReticleWindowTranslucency, WithoutACompositorAMovedPanelShowsWhatLiesBeneathItsNewPlace) {
    ASSERT_FALSE(linux_platform::compositorRunning());
    Backdrop backdrop(Qt::red);
    // Smaller than usual, to leave bare root window beside it: it reaches to about x 700 and y
    // 580, well short of the last position tried below.
    backdrop.setGeometry(100, 80, 600, 500);
    QtReticleWindow panel;
    expectBackdropShowsThroughAnEmptyCell(panel, backdrop);
    // Moves the shown panel's top-left corner to the point; returns what it paints in its
    // empty centre there.
    const auto centreAfterMovingTo = [&](const QPoint& topLeft) {
        // The origin is the bottom left corner, so the panel's height is added to the wanted top
        // left before the conversion to upward coordinates.
        panel.setFrameOrigin(linux_platform::fromQtGlobal(topLeft + QPoint(0, panel.height())));
        return render(panel).pixel(pixelAt(ReticleLayout::pictureFrame(Directional::c).center()));
    };

    // One cell up: the new centre lies where the green picture of t was, over the backdrop.
    const int cellStep = static_cast<int>(ReticleLayout::cellSize + ReticleLayout::spacing);
    // Red proves that the picture beneath was taken without the panel in it; had the panel been
    // caught in its own picture, its green cell would appear here.
    EXPECT_EQ(centreAfterMovingTo(panel.geometry().topLeft() - QPoint(0, cellStep)),
              qRgb(255, 0, 0));
    // Off the backdrop, over the bare black root window.
    EXPECT_EQ(centreAfterMovingTo({857, 657}), qRgb(0, 0, 0));
}

TEST_F(QtReticleWindowTranslucency, WithACompositorTheBackdropShowsThroughLive) {
    QProcess compositor;
    startCompositor(compositor);
    Backdrop backdrop(Qt::red);
    QtReticleWindow panel;

    expectBackdropShowsThroughAnEmptyCell(panel, backdrop);
    backdrop.paintWith(Qt::blue);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return screenPixel(emptyCell_) == qRgb(0, 0, 255); }, timeoutMs));

    compositor.terminate();
    compositor.waitForFinished(timeoutMs);
}

// A compositor that stops while the panel shows leaves its clear parts to the picture of what
// lay beneath; one that starts blends them live again.
TEST_F(QtReticleWindowTranslucency, TheShownPanelFollowsACompositorThatStopsOrStarts) {
    QProcess compositor;
    startCompositor(compositor);
    Backdrop backdrop(Qt::red);
    QtReticleWindow panel;
    expectBackdropShowsThroughAnEmptyCell(panel, backdrop);

    compositor.terminate();
    compositor.waitForFinished(timeoutMs);
    ASSERT_TRUE(QTest::qWaitFor([] { return !linux_platform::compositorRunning(); }, timeoutMs));
    // The window manager repaints the backdrop's frame; the panel its own area.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return screenPixel(emptyCell_) == qRgb(255, 0, 0); }, timeoutMs))
        << "seen: " << std::hex << screenPixel(emptyCell_);

    startCompositor(compositor);
    backdrop.paintWith(Qt::blue);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return screenPixel(emptyCell_) == qRgb(0, 0, 255); }, timeoutMs))
        << "seen: " << std::hex << screenPixel(emptyCell_);
    compositor.terminate();
    compositor.waitForFinished(timeoutMs);
}

// A compositor that draws window shadows would draw a square one around the rounded panel.
TEST_F(QtReticleWindowTranslucency, CompositorsDrawNoShadowAroundThePanel) {
    QProcess compositor;
    startCompositor(compositor, {"--shadow"});
    Backdrop backdrop(Qt::white);
    QtReticleWindow panel;
    panel.setBackgroundVisible(true);
    showBackdropThenPanel(backdrop, panel);
    // A small window of the panel's kind but without its opt-out, shown after it: once its
    // shadow is drawn, the panel's would be too.
    QWidget other(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    other.setAttribute(Qt::WA_TranslucentBackground);
    other.setGeometry(backdrop.geometry().left() + 20, backdrop.geometry().top() + 20, 40, 40);
    other.show();
    const QPoint besideOther(other.geometry().right() + 4, other.geometry().center().y());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screenPixel(besideOther) != qRgb(255, 255, 255); }, timeoutMs))
        << "the compositor draws no shadows at all";

    // Just outside each edge, where a shadow offset up and left (or down and right) would fall.
    const QRect frame = panel.geometry();
    for (const QPoint& outside :
         {QPoint(frame.left() - 4, frame.center().y()), QPoint(frame.center().x(), frame.top() - 4),
          QPoint(frame.right() + 4, frame.center().y()),
          QPoint(frame.center().x(), frame.bottom() + 4)}) {
        EXPECT_EQ(screenPixel(outside), qRgb(255, 255, 255))
            << "at " << outside.x() << ", " << outside.y();
    }
    compositor.terminate();
    compositor.waitForFinished(timeoutMs);
}

// Run by the ctest entry that splits the screen into two monitors, the right one at scale 2.
TEST_F(QtReticleWindowOnX11, OpensOnThePointersMonitorAtThatMonitorsScale) {
    const auto screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        GTEST_SKIP() << "needs two monitors";
    }
    // The order of the screens is not fixed, so the right one is picked by its left edge.
    QScreen* right =
        screens[0]->geometry().left() > screens[1]->geometry().left() ? screens[0] : screens[1];
    ASSERT_EQ(right->devicePixelRatio(), 2);
    const QRect frame = right->geometry();
    linux_platform::QtPointerLocator pointer;
    // Two points inside the monitor's corner, so that a panel centred there would hang over both
    // edges and has to be pushed back in.
    const Point inCorner = linux_platform::fromQtGlobal(frame.bottomRight() - QPoint(2, 2));
    const Rect monitor = pointer.screenFrame(inCorner);
    // Both sizes are in Qt's points, not in the server's pixels, so the scale of 2 must not appear
    // here.
    EXPECT_EQ(monitor.size, (Size{double(frame.width()), double(frame.height())}));

    QtReticleWindow panel;
    // Centres the panel on the pointer first and then confines it to the monitor, so the position
    // depends on the monitor's frame being in the same upward coordinates.
    panel.setFrameOrigin(ReticleLayout::originWithin(
        ReticleLayout::centredOrigin(inCorner, panel.frameSize()), panel.frameSize(), monitor));
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe_.isViewable(panel.winId()); }, timeoutMs));

    EXPECT_EQ(panel.screen(), right);
    EXPECT_TRUE(frame.contains(panel.geometry())) << "whole on the monitor";
    // On the X server the window covers twice as many pixels as it has points.
    EXPECT_EQ(probe_.size(panel.winId()), QSize(2 * int(side), 2 * int(side)));
}

}  // namespace
