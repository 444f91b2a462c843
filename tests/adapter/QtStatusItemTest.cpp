#include "shell/QtStatusItem.hpp"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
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

// WCAG's relative luminance of a colour and the contrast ratio of two.
double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The icon drawn over a panel of the colour, as a tray that draws pixmaps shows it.
QImage onPanel(const QIcon& icon, const QColor& panel, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(panel);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The share of the pixels the icon changed that stand out from the panel by 3:1 or more.
double standingOut(const QImage& image, const QColor& panel) {
    int changed = 0;
    int legible = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == panel) {
                continue;
            }
            ++changed;
            legible += contrast(pixel, panel) >= 3.0 ? 1 : 0;
        }
    }
    return changed ? double(legible) / changed : 0.0;
}

// Called from another process, as a tray would; this process answers from its event loop,
// which runs meanwhile.
QString call(const QString& service, const QString& path, const QString& method,
             const QStringList& arguments) {
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{"call", "--session", "--dest", service, "--object-path", path,
                            "--method", method, "--"} +
                    arguments);
    waitUntil([&] { return gdbus.state() == QProcess::NotRunning; });
    return QString::fromUtf8(gdbus.readAllStandardOutput());
}

QString dbusMenuLayout(const QString& service) {
    return call(service, "/MenuBar", "com.canonical.dbusmenu.GetLayout", {"0", "-1", "[]"});
}

QString itemProperty(const QString& service, const QString& name) {
    return call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                {"org.kde.StatusNotifierItem", name});
}

TEST(QtStatusItem, WithoutATrayItSaysSoOnceAndAppearsInATrayThatStartsLater) {
    Menu menu;
    menu.addItem(titled("About Waypointer"));
    SetUpItem status(menu);
    EXPECT_EQ(status.item.trayIcon(), nullptr);
    ASSERT_EQ(status.log.messages.size(), 1u);
    EXPECT_NE(status.log.messages[0].find("no system tray"), std::string::npos);

    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                  "--transparent", "false", "--expand", "true"});
    ASSERT_TRUE(waitUntil([] { return embeddedInATray(); })) << "no icon in the tray";
    EXPECT_EQ(status.log.messages.size(), 1u);

    // Panels that look the icon up by name draw the installed symbolic icon in their own
    // colours; the pixmap stands out from dark and light panels alike, whatever our palette.
    const QIcon icon = status.item.trayIcon()->icon();
    EXPECT_EQ(icon.name(), QStringLiteral("waypointer-symbolic"));
    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    for (const auto& [name, panel] :
         {std::pair{"dark", QColor(0x32, 0x32, 0x32)}, std::pair{"black", QColor(Qt::black)},
          std::pair{"grey", QColor(0x80, 0x80, 0x80)}, std::pair{"light", QColor(0xf0, 0xf0, 0xf0)},
          std::pair{"white", QColor(Qt::white)}}) {
        for (const int size : {16, 22, 32}) {
            // The glyph's dimmed corners and smoothed edges stand out less by design.
            EXPECT_GE(standingOut(onPanel(icon, panel, size), panel), 0.25)
                << "on a " << name << " panel at " << size << " px";
        }
        onPanel(icon, panel, 22)
            .scaled(88, 88)
            .save(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR "/tray-icon-%1-panel.png").arg(name));
    }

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
    const std::string longName =
        "Quarterly report of the regional offices, with every appendix and the minutes.pdf";
    menu.addItem(titled(longName));
    SetUpItem status(menu);

    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("items"));
    QProcess host;
    host.start(QStringLiteral(WAYPOINTER_FIXTURE_TRAY_HOST), {"--record", record});
    QString service;
    ASSERT_TRUE(waitUntil([&] {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("item "))) {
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
    // A long name is shortened in its middle, and shows in full as a tooltip.
    EXPECT_FALSE(layout.contains(QString::fromStdString(longName))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("Quarterly report"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("minutes.pdf"))) << layout.toStdString();
    const QAction* shortened = status.item.menu().actions().last();
    EXPECT_EQ(shortened->toolTip(), QString::fromStdString(longName));
    EXPECT_LE(QFontMetrics(status.item.menu().font()).horizontalAdvance(shortened->text()),
              40 * QFontMetrics(status.item.menu().font()).averageCharWidth());

    // The host recolours the icon it finds by this name.
    EXPECT_TRUE(itemProperty(service, "IconName").contains("'waypointer-symbolic'"));

    // Hosts that leave the menu to the item ask for it with either button.
    for (const QString method : {"Activate", "ContextMenu"}) {
        call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem." + method, {"10", "10"});
        EXPECT_TRUE(waitUntil([&] { return status.item.menu().isVisible(); }))
            << method.toStdString();
        status.item.menu().hide();
    }

    menu.addItem(titled("Added later"));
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

// trayer at the screen's top edge, in a dark tint, and at its bottom edge, in a light one: the
// menu opens beside the icon, away from the bar, and covers neither.
TEST(QtStatusItem, OpeningTheMenuFromAnEmbeddedIconPutsItBesideTheIconAwayFromTheBar) {
    Menu menu;
    for (const char* title : {"Preferences…", "About Waypointer", "Quit Waypointer"}) {
        menu.addItem(titled(title));
    }
    SetUpItem status(menu);
    QCursor::setPos(640, 400);
    QDir().mkpath(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR));
    for (const auto& [edge, tint] :
         {std::pair{"top", "0x323232"}, std::pair{"bottom", "0xf0f0f0"}}) {
        QProcess trayer;
        trayer.start(QStringLiteral("trayer"),
                     {"--edge", edge, "--align", "right", "--widthtype", "request", "--height",
                      "28", "--transparent", "true", "--alpha", "0", "--tint", tint});
        ASSERT_TRUE(waitUntil([] { return embeddedInATray(); })) << edge;
        // trayer places the icon more than once as it lays its bar out; the menu is measured
        // against the icon once it lies wholly within the bar.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect bar = std::string(edge) == "top"
                              ? QRect(screen.left(), screen.top(), screen.width(), 28)
                              : QRect(screen.left(), screen.bottom() - 27, screen.width(), 28);
        QRect icon;
        ASSERT_TRUE(waitUntil([&] {
            icon = status.item.trayIcon()->geometry();
            return icon.isValid() && bar.contains(icon);
        })) << edge;

        status.item.performClick([] {});
        QMenu& shown = status.item.menu();
        ASSERT_TRUE(waitUntil([&] { return shown.isVisible(); })) << edge;
        const QRect opened = shown.geometry();
        EXPECT_FALSE(opened.intersects(icon)) << edge;
        if (std::string(edge) == "top") {
            EXPECT_EQ(opened.top(), icon.bottom() + 1);
        } else {
            EXPECT_EQ(opened.bottom() + 1, icon.top());
        }
        EXPECT_TRUE(screen.contains(opened)) << edge;

        // Saved once the menu has painted its background.
        const QRect around = opened.united(icon).adjusted(-40, -8, 8, 8).intersected(screen);
        QImage picture;
        waitUntil(
            [&] {
                picture =
                    QGuiApplication::primaryScreen()
                        ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                        .toImage();
                const QPoint middleLeft(opened.left() + 3, opened.center().y());
                return picture.pixel(middleLeft - around.topLeft()) != qRgb(0, 0, 0);
            },
            std::chrono::seconds(3));
        picture.save(QStringLiteral(WAYPOINTER_SCREENSHOT_DIR "/tray-menu-x11-%1.png").arg(edge));
        shown.hide();
        trayer.terminate();
        trayer.waitForFinished();
        ASSERT_TRUE(waitUntil([] { return !embeddedInATray(); }));
    }
}

}  // namespace
}  // namespace waypointer::testing
