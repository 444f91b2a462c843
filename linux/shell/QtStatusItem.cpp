#include "shell/QtStatusItem.hpp"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QTimer>

#include "foundation/Menu.hpp"
#include "reticle/IconResolver.hpp"
#include "shell/SymbolicIcon.hpp"

namespace waypointer::linux_platform {

namespace {

// Menu texts are shown as they are: an ampersand is not a mnemonic mark.
QString menuText(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

QtStatusItem::QtStatusItem(Log& log) {
    menu_.setObjectName(QStringLiteral("statusMenu"));
    // Names the menu's window when it pops up by itself.
    menu_.setWindowTitle(QStringLiteral("Waypointer Menu"));
    menu_.setAccessibleName(QStringLiteral("Waypointer"));
    qApp->installEventFilter(this);
    showTrayIconOnceAHostIsThere(log);
}

QtStatusItem::~QtStatusItem() {
    qApp->removeEventFilter(this);
}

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
    // A click opens the menu, as it does on the status areas that show it themselves.
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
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
    for (const MenuItem& item : source_->items()) {
        QAction* action =
            item.isSeparator ? menu_.addSeparator() : menu_.addAction(menuText(item.title));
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

// Drawn in the palette's text colour, which the desktop's light or dark theme sets to stand
// out from its panels.
void QtStatusItem::updateIcon() {
    if (trayIcon_ && !imageFile_.isEmpty()) {
        trayIcon_->setIcon(
            symbolicIcon(imageFile_, QApplication::palette().color(QPalette::WindowText)));
        showOrHideTrayIcon();
    }
}

// Shown only once it has its picture: the status area shows an item the moment it appears.
void QtStatusItem::showOrHideTrayIcon() {
    if (trayIcon_ && !trayIcon_->icon().isNull()) {
        trayIcon_->setVisible(visible_);
    }
}

bool QtStatusItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        updateIcon();
    }
    return QObject::eventFilter(watched, event);
}

void QtStatusItem::setVisible(bool visible) {
    visible_ = visible;
    showOrHideTrayIcon();
}

// Below the icon when the tray shows it itself (XEmbed), otherwise at the pointer: a
// StatusNotifierItem host opens its own menus and offers no way to open one for us.
void QtStatusItem::performClick(std::function<void()> dismissed) {
    connect(&menu_, &QMenu::aboutToHide, this, std::move(dismissed), Qt::SingleShotConnection);
    const QRect icon = trayIcon_ && trayIcon_->isVisible() ? trayIcon_->geometry() : QRect();
    popUpMenu(icon.isValid() && !icon.isEmpty() ? icon.bottomLeft() : QCursor::pos());
}

void QtStatusItem::popUpMenu(const QPoint& where) {
    menu_.popup(where);
    menu_.activateWindow();
}

}  // namespace waypointer::linux_platform
