/*
 * Checks the status item against real counterparts: an XEmbed tray and a status notifier host,
 * both started as separate processes after the item exists, and a menu popped up at the pointer.
 * What the outside sees is asked from outside, through the X server's window tree and through a
 * D-Bus call made by another process. Since this process has to answer those counterparts, the
 * tests wait with waitUntil rather than with blocking calls.
 */
#include "shell/QtStatusItem.hpp"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "foundation/Menu.hpp"

namespace waypointer::testing {

using linux_platform::QtStatusItem;
using testing_support::waitUntil;

namespace {

// Adapts an action without arguments to the menu's signature, which passes the item. Without an
// action, item.action stays unset instead of holding a wrapper around an empty function, which
// would throw when called.
MenuItem titled(const std::string& title, std::function<void()> action = nullptr) {
    MenuItem item;
    item.title = title;
    if (action) {
        item.action = [action = std::move(action)](const MenuItem&) { action(); };
    }
    return item;
}

// The status item of a program that has set it up as launching does.
struct SetUpItem {
    // The log is handed to the item here, so it must be declared above it: members are constructed
    // in order of declaration and destroyed in reverse. The menu is passed by pointer and has to
    // outlive this object.
    explicit SetUpItem(Menu& menu) : item(log) {
        item.setMenu(&menu);
        item.setImage("StatusTemplate");
        item.setVisible(true);
    }
    RecordingLog log;
    QtStatusItem item;
};

// Whether Qt's XEmbed icon window has been taken into a tray: its parent is no longer the
// root window.
bool embeddedInATray() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QStringLiteral("QSystemTrayIconSys") || !widget->isVisible()) {
            continue;
        }
        // Qt does not show the embedding in its own widget tree, so the X server is asked, over a
        // separate short-lived connection. A null display name means the one in DISPLAY.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
            connection, xcb_query_tree(connection, static_cast<xcb_window_t>(widget->winId())),
            nullptr);
        // A failed query gives a null reply and counts as not embedded. The reply is allocated by
        // xcb and must be freed by the caller; freeing null does nothing.
        const bool embedded = tree && tree->parent != tree->root;
        std::free(tree);
        xcb_disconnect(connection);
        return embedded;
    }
    return false;
}

// The mean colour of the icon's drawn pixels.
QColor drawnColour(const QIcon& icon) {
    // ARGB32 holds colours that are not multiplied by their alpha, so a slightly transparent pixel
    // does not read as darker than it is.
    const QImage image = icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Leaves out the background and the soft edges, whose low alpha says little about the
            // drawing colour.
            if (pixel.alpha() > 200) {
                red += pixel.red();
                green += pixel.green();
                blue += pixel.blue();
                ++count;
            }
        }
    }
    // An icon with no drawn pixels gives an invalid colour rather than a division by zero.
    return count ? QColor(int(red / count), int(green / count), int(blue / count)) : QColor();
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    return palette;
}

// Asked from another process, as a tray would; this process answers from its event loop,
// which runs meanwhile.
QString dbusMenuLayout(const QString& service) {
    QProcess gdbus;
    // The arguments ask for the menu from its root (0), to its full depth (-1), with all
    // properties (an empty list). The "--" keeps gdbus from reading -1 as an option.
    gdbus.start(QStringLiteral("gdbus"),
                {"call", "--session", "--dest", service, "--object-path", "/MenuBar", "--method",
                 "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]"});
    waitUntil([&] { return gdbus.state() == QProcess::NotRunning; });
    return QString::fromUtf8(gdbus.readAllStandardOutput());
}

TEST(QtStatusItem, WithoutATrayItSaysSoOnceAndAppearsInATrayThatStartsLater) {
    Menu menu;
    menu.addItem(titled("About Waypointer"));
    SetUpItem status(menu);
    // Without a tray no icon object exists, and setting the item up has logged exactly one
    // message. The count is checked again once the tray has taken the icon.
    EXPECT_EQ(status.item.trayIcon(), nullptr);
    ASSERT_EQ(status.log.messages.size(), 1u);
    EXPECT_NE(status.log.messages[0].find("no system tray"), std::string::npos);

    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                  "--transparent", "false", "--expand", "true"});
    ASSERT_TRUE(waitUntil([] { return embeddedInATray(); })) << "no icon in the tray";
    EXPECT_EQ(status.log.messages.size(), 1u);

    // Drawn in the palette's text colour, so it follows a light or dark desktop theme.
    const QPalette original = QApplication::palette();
    // Lightness runs from 0 to 255: dark text must come out below 80 and light text above 200. The
    // icon is fetched anew after each palette change, with no waiting in between.
    EXPECT_LT(drawnColour(status.item.trayIcon()->icon()).lightness(), 80);
    QApplication::setPalette(darkPalette());
    EXPECT_GT(drawnColour(status.item.trayIcon()->icon()).lightness(), 200);
    QApplication::setPalette(original);

    // Hidden and shown again by the user's setting.
    status.item.setVisible(false);
    EXPECT_TRUE(waitUntil([] { return !embeddedInATray(); }));
    status.item.setVisible(true);
    EXPECT_TRUE(waitUntil([] { return embeddedInATray(); }));
    trayer.terminate();
    trayer.waitForFinished();
}

TEST(QtStatusItem, AStatusNotifierHostThatStartsLaterGetsTheItemWithAMenuThatFollowsChanges) {
    Menu menu;
    menu.addItem(titled("Preferences…"));
    menu.addItem(MenuItem::separator("mainSpecSeparator"));
    menu.addItem(titled("Notes & Sketches"));
    SetUpItem status(menu);

    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("items"));
    QProcess host;
    host.start(QStringLiteral(WAYPOINTER_FIXTURE_TRAY_HOST), {"--record", record});
    QString service;
    ASSERT_TRUE(waitUntil([&] {
        QFile file(record);
        // The host may not have created its record yet; returning false makes waitUntil try again.
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("item "))) {
                // Drops the five characters of "item ", leaving the D-Bus name to call. If several
                // lines match, the last one wins.
                service = line.mid(5);
            }
        }
        return !service.isEmpty();
    })) << "the item never registered";
    EXPECT_EQ(status.log.messages.size(), 1u);

    const QString layout = dbusMenuLayout(service);
    EXPECT_TRUE(layout.contains(QStringLiteral("'label': <'Preferences…'>")))
        << layout.toStdString();
    // dbusmenu marks a mnemonic with "_": the host shows "Notes & Sketches", the "&" underlined.
    EXPECT_TRUE(layout.contains(QStringLiteral("'label': <'Notes _& Sketches'>")))
        << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("'type': <'separator'>"))) << layout.toStdString();

    menu.addItem(titled("Added later"));
    // Each try runs gdbus again, because the layout printed earlier is only a snapshot. The
    // service name stays the same, so the change has to reach the item already registered.
    EXPECT_TRUE(waitUntil([&] { return dbusMenuLayout(service).contains("Added later"); }));
    host.terminate();
    host.waitForFinished();
}

TEST(QtStatusItem, OpeningTheMenuPopsItUpAtThePointerAndTellsOnceWhenItCloses) {
    int performed = 0;
    Menu menu;
    menu.addItem(titled("Quit Waypointer", [&] { ++performed; }));
    SetUpItem status(menu);
    // The menu must open even while the icon is hidden.
    status.item.setVisible(false);
    QCursor::setPos(300, 400);
    // The X server moves the pointer asynchronously, and the menu's position is compared with it
    // below.
    ASSERT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(300, 400); }));

    int dismissed = 0;
    status.item.performClick([&] { ++dismissed; });
    // The reference is used for both openings, so the item has to keep one menu object.
    QMenu& shown = status.item.menu();
    ASSERT_TRUE(waitUntil([&] { return shown.isVisible(); }));
    // Allows a small offset from the style or window manager: a corner at (302, 401) is 3 away and
    // passes.
    EXPECT_LE((shown.geometry().topLeft() - QPoint(300, 400)).manhattanLength(), 4);
    // Triggering an action from code does not close the menu, so it is hidden separately, and that
    // is what reports the dismissal.
    shown.actions().first()->trigger();
    shown.hide();
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(dismissed, 1);

    status.item.performClick([&] { ++dismissed; });
    ASSERT_TRUE(waitUntil([&] { return shown.isVisible(); }));
    shown.hide();
    // A first callback that was still registered would make this 3.
    EXPECT_EQ(dismissed, 2) << "each opening tells its own closing, once";
}

}  // namespace
}  // namespace waypointer::testing
