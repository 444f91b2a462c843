/*
 * Owns the status bar item and opens its menu through timed steps on the main queue: show the
 * item, click it after one delay, and after the menu's dismissal and a second delay apply the
 * user's setting again. The menu may be set before or after the item is installed.
 */
#include "shell/StatusItem.hpp"

#include "settings/Defaults.hpp"

namespace waypointer {

StatusItem::StatusItem(Services services) : services_(services) {}

StatusItem::~StatusItem() = default;

void StatusItem::setStatusMenu(Menu* menu) {
    statusMenu_ = menu;
    if (statusBarItem_) {
        statusBarItem_->setMenu(menu);
    }
}

void StatusItem::installStatusItem() {
    if (!statusBarItem_) {
        statusBarItem_ = services_.statusBar.statusItem();
        statusBarItem_->setMenu(statusMenu_);
        statusBarItem_->setImage(imageName);
    }
    applyVisibility();
}

void StatusItem::openStatusMenu() {
    if (!statusBarItem_) {
        return;
    }
    // Shown whatever the setting says; `applyVisibility` hides it again later if needed.
    statusBarItem_->setVisible(true);
    openMenuWork_ = services_.mainQueue.asyncAfter(
        openMenuDelay, [this] { statusBarItem_->performClick([this] { menuDismissed(); }); });
}

void StatusItem::menuDismissed() {
    hideAgainWork_ = services_.mainQueue.asyncAfter(hideAgainDelay, [this] { applyVisibility(); });
}

void StatusItem::applyVisibility() {
    if (statusBarItem_) {
        statusBarItem_->setVisible(!services_.defaults.hideMenuBarIcon().value());
    }
}

}  // namespace waypointer
