#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/StatusBar.hpp"

namespace waypointer::testing {

// A status area that holds at most one item, whose state the test reads here. A click opens
// the menu until the test dismisses it.
class FakeStatusBar : public StatusBar {
public:
    std::unique_ptr<StatusBarItem> statusItem() override;

    // Closes the open menu, as the user would.
    void dismissMenu();
    bool isMenuOpen() const { return static_cast<bool>(dismissed_); }

    int itemsMade = 0;
    Menu* menu = nullptr;
    std::string image;
    bool visible = false;
    int clicks = 0;

private:
    class Item;
    std::function<void()> dismissed_;
};

}  // namespace waypointer::testing
