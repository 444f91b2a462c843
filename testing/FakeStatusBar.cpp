/*
 * Implements a status item with no state of its own: its calls write through a reference into the
 * bar, which therefore has to outlive the item. A click stores its callback there, and the menu
 * counts as open for as long as that callback is held.
 */
#include "testing/FakeStatusBar.hpp"

#include <utility>

namespace waypointer::testing {

class FakeStatusBar::Item : public StatusBarItem {
public:
    explicit Item(FakeStatusBar& bar) : bar_(bar) {}

    void setMenu(Menu* menu) override { bar_.menu = menu; }
    void setImage(const std::string& imageName) override { bar_.image = imageName; }
    void setVisible(bool visible) override { bar_.visible = visible; }
    void performClick(std::function<void()> dismissed) override {
        ++bar_.clicks;
        bar_.dismissed_ = std::move(dismissed);
    }

private:
    FakeStatusBar& bar_;
};

std::unique_ptr<StatusBarItem> FakeStatusBar::statusItem() {
    ++itemsMade;
    visible = true;
    return std::make_unique<Item>(*this);
}

void FakeStatusBar::dismissMenu() {
    // The member is emptied before the callback runs, so the menu already reads as closed inside
    // it, and a click made from there keeps its new callback.
    if (auto dismissed = std::exchange(dismissed_, nullptr)) {
        dismissed();
    }
}

}  // namespace waypointer::testing
