#pragma once

#include <memory>

#include "foundation/ScheduledWork.hpp"
#include "platform/MainQueue.hpp"
#include "platform/StatusBar.hpp"

namespace waypointer {

class Defaults;
class Menu;

// The program's item in the status area: created once, shown unless the user hid it
// (`hideMenuBarIcon`), and able to open its menu on request, hidden or not.
class StatusItem {
public:
    // Between showing a hidden item and opening its menu, and between the menu closing and
    // hiding the item again.
    static constexpr double openMenuDelay = 0.2;
    static constexpr double hideAgainDelay = 0.2;
    static constexpr const char* imageName = "StatusTemplate";

    struct Services {
        StatusBar& statusBar;
        Defaults& defaults;
        MainQueue& mainQueue;
    };

    explicit StatusItem(Services services);
    ~StatusItem();

    // The menu the item opens; attached at once when the item exists.
    void setStatusMenu(Menu* menu);
    // Creates the platform's item on the first call; every call applies the visibility.
    void installStatusItem();
    // Opens the menu as if the item had been clicked, even while the item is hidden.
    void openStatusMenu();
    // The item is visible exactly when `hideMenuBarIcon` is off.
    void applyVisibility();

    bool isInstalled() const { return statusBarItem_ != nullptr; }

private:
    void menuDismissed();

    Services services_;
    std::unique_ptr<StatusBarItem> statusBarItem_;
    Menu* statusMenu_ = nullptr;
    ScheduledWork openMenuWork_;
    ScheduledWork hideAgainWork_;
};

}  // namespace waypointer
