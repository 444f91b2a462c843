#include "shell/QtStatusItem.hpp"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "foundation/Menu.hpp"
#include "reticle/IconResolver.hpp"
#include "shell/SymbolicIcon.hpp"

namespace waypointer::linux_platform {

namespace {

// The name of the item's icon in the desktop's icon theme, installed with the program.
const QString themeIconName = QStringLiteral("waypointer-symbolic");
// Titles longer than this many average characters are shortened in their middle, which keeps
// both a name's start and a file's extension.
constexpr int longestTitle = 40;

// Menu texts are shown as they are: an ampersand is not a mnemonic mark.
QString menuText(const QString& title) {
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Where a menu of the size opens beside the icon: below it, or above it when the screen has no
// room below (a bar at the bottom edge), so that neither the icon nor its bar is covered; and
// within the screen's width.
QPoint besideIcon(const QRect& icon, const QSize& menu) {
    QScreen* screen = QGuiApplication::screenAt(icon.center());
    const QRect area = screen ? screen->geometry() : QRect(icon.topLeft(), menu);
    const bool roomBelow = icon.bottom() + 1 + menu.height() <= area.bottom() + 1;
    const int y = roomBelow ? icon.bottom() + 1 : icon.top() - menu.height();
    const int x = std::clamp(icon.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - menu.width()));
    return {x, y};
}

}  // namespace

QtStatusItem::QtStatusItem(Log& log) {
    menu_.setObjectName(QStringLiteral("statusMenu"));
    // Names the menu's window when it pops up by itself.
    menu_.setWindowTitle(QStringLiteral("Waypointer Menu"));
    menu_.setAccessibleName(QStringLiteral("Waypointer"));
    // A shortened title shows in full as the pointer rests on it.
    menu_.setToolTipsVisible(true);
    showTrayIconOnceAHostIsThere(log);
}

QtStatusItem::~QtStatusItem() = default;

void QtStatusItem::showTrayIconOnceAHostIsThere(Log& log) {
    if (hosts_.anyPresent()) {
        makeTrayIcon();
        return;
    }
    log.write(LogLevel::info,
              "com-quillbyte-Waypointer the desktop has no system tray; the Waypointer icon "
              "appears once one starts. Until then, start waypointer again to open its "
              "preferences.");
    connect(&hosts_, &TrayHosts::changed, this, [this] {
        if (!trayIcon_ && hosts_.anyPresent()) {
            makeTrayIcon();
        }
    });
}

void QtStatusItem::makeTrayIcon() {
    trayIcon_ = std::make_unique<QSystemTrayIcon>();
    trayIcon_->setToolTip(QStringLiteral("Waypointer"));
    trayIcon_->setContextMenu(&menu_);
    updateIcon();
    // A click opens the menu, as it does on the status areas that show it themselves. A
    // StatusNotifierItem host that leaves the menu to the item asks for it with either button
    // (Activate or ContextMenu); an XEmbed tray's right click opens it in Qt already.
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger ||
                    (reason == QSystemTrayIcon::Context && !menu_.isVisible())) {
                    popUpMenu(QCursor::pos());
                }
            });
}

void QtStatusItem::setMenu(Menu* menu) {
    source_ = menu;
    menuChanges_ = menu ? menu->observeChanges([this] { scheduleMenuUpdate(); }) : Subscription();
    updateMenu();
}

// A burst of changes (a rebuild removes and adds many items) is shown once; and an item's
// action that changes the menu does not delete the action that is still running it.
void QtStatusItem::scheduleMenuUpdate() {
    if (menuUpdateScheduled_) {
        return;
    }
    menuUpdateScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        menuUpdateScheduled_ = false;
        updateMenu();
    });
}

void QtStatusItem::updateMenu() {
    menu_.clear();
    if (!source_) {
        return;
    }
    const QFontMetrics metrics(menu_.font());
    const int widest = longestTitle * metrics.averageCharWidth();
    for (const MenuItem& item : source_->items()) {
        const QString title = QString::fromStdString(item.title);
        const QString shown = metrics.elidedText(title, Qt::ElideMiddle, widest);
        QAction* action =
            item.isSeparator ? menu_.addSeparator() : menu_.addAction(menuText(shown));
        if (shown != title) {
            action->setToolTip(title);
        }
        action->setObjectName(QString::fromStdString(item.identifier));
        if (item.image) {
            action->setIcon(resolveIcon(*item.image));
        }
        connect(action, &QAction::triggered, this, [item] { item.perform(); });
    }
}

void QtStatusItem::setImage(const std::string& imageName) {
    imageFile_ = QStringLiteral(":/images/%1.svg").arg(QString::fromStdString(imageName));
    updateIcon();
}

void QtStatusItem::updateIcon() {
    if (trayIcon_ && !imageFile_.isEmpty()) {
        trayIcon_->setIcon(symbolicIcon(themeIconName, imageFile_));
        showOrHideTrayIcon();
    }
}

// Shown only once it has its picture: the status area shows an item the moment it appears.
void QtStatusItem::showOrHideTrayIcon() {
    if (trayIcon_ && !trayIcon_->icon().isNull()) {
        trayIcon_->setVisible(visible_);
    }
}

void QtStatusItem::setVisible(bool visible) {
    visible_ = visible;
    showOrHideTrayIcon();
}

// Beside the icon when the tray shows it itself (XEmbed), otherwise at the pointer: a
// StatusNotifierItem host opens its own menus and offers no way to open one for us.
void QtStatusItem::performClick(std::function<void()> dismissed) {
    connect(&menu_, &QMenu::aboutToHide, this, std::move(dismissed), Qt::SingleShotConnection);
    const QRect icon = trayIcon_ && trayIcon_->isVisible() ? trayIcon_->geometry() : QRect();
    popUpMenu(icon.isValid() && !icon.isEmpty() ? besideIcon(icon, menu_.sizeHint())
                                                : QCursor::pos());
}

void QtStatusItem::popUpMenu(const QPoint& where) {
    menu_.popup(where);
    menu_.activateWindow();
}

}  // namespace waypointer::linux_platform
