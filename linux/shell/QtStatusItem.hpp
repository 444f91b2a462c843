#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>
#include <string>

#include "foundation/Subscription.hpp"
#include "platform/Log.hpp"
#include "platform/StatusBar.hpp"
#include "shell/TrayHosts.hpp"

namespace waypointer::linux_platform {

// The tray item: a QSystemTrayIcon, which Qt shows through a StatusNotifierItem host (the
// menu exported over D-Bus) or an XEmbed system tray. Qt chooses between the two once per run,
// when the first icon is made, so the icon is made only once a host is there: a desktop
// without one at start still gets the icon when its tray starts. The menu is a QMenu that
// follows the core's menu; it also opens by itself at the pointer, so it works while the icon
// is hidden or no tray exists.
class QtStatusItem : public QObject, public StatusBarItem {
public:
    explicit QtStatusItem(Log& log);
    ~QtStatusItem() override;

    void setMenu(Menu* menu) override;
    void setImage(const std::string& imageName) override;
    void setVisible(bool visible) override;
    void performClick(std::function<void()> dismissed) override;

    QMenu& menu() { return menu_; }
    // Absent until a tray host appeared.
    QSystemTrayIcon* trayIcon() const { return trayIcon_.get(); }

private:
    void showTrayIconOnceAHostIsThere(Log& log);
    void makeTrayIcon();
    void scheduleMenuUpdate();
    void updateMenu();
    void updateIcon();
    void showOrHideTrayIcon();
    void popUpMenu(const QPoint& where);

    QMenu menu_;
    Menu* source_ = nullptr;
    Subscription menuChanges_;
    bool menuUpdateScheduled_ = false;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    TrayHosts hosts_;
    QString imageFile_;
    bool visible_ = true;
};

}  // namespace waypointer::linux_platform
