#pragma once

#include <functional>
#include <memory>
#include <string>

namespace waypointer {

class Menu;

// The program's item in the desktop's status area (the system tray), with its menu.
class StatusBarItem {
public:
    virtual ~StatusBarItem() = default;

    // The menu the item opens; the item follows the menu's changes. Absent: no menu.
    virtual void setMenu(Menu* menu) = 0;
    // The picture, by the name of one of the program's images.
    virtual void setImage(const std::string& imageName) = 0;
    virtual void setVisible(bool visible) = 0;
    // Opens the menu as a click on the item would; `dismissed` runs once the menu has closed.
    virtual void performClick(std::function<void()> dismissed) = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;

    // A new item, visible until told otherwise.
    virtual std::unique_ptr<StatusBarItem> statusItem() = 0;
};

}  // namespace waypointer
