/*
 * Keeps the window's views in a vector, top to bottom, in place of drawing them. The program adds
 * views and refers to them by id, while a test picks panels by position and presses their buttons,
 * which runs the actions stored with the panel. An unknown id or position throws, so a misuse
 * shows up as a test failure.
 */
#include "FakeReplaceWindow.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace waypointer::testing {

ReplaceWindow::ViewId FakeReplaceWindow::appendPanel(PanelActions actions) {
    View panel;
    panel.id = nextId_;
    panel.actions = std::move(actions);
    column.push_back(std::move(panel));
    // Panels and separators share one counter that only goes up, so an id is not reused after
    // removal: panel 1, separator 2, next panel 3.
    return nextId_++;
}

ReplaceWindow::ViewId FakeReplaceWindow::appendSeparator() {
    View separator;
    separator.id = nextId_;
    separator.isSeparator = true;
    column.push_back(std::move(separator));
    return nextId_++;
}

void FakeReplaceWindow::removeView(ViewId view) {
    const auto it = std::find_if(column.begin(), column.end(),
                                 [&](const View& candidate) { return candidate.id == view; });
    if (it == column.end()) {
        throw std::logic_error("removing a view that is not in the column");
    }
    // Erasing shifts the later views, so references obtained from `panel` must not be kept across
    // a removal.
    column.erase(it);
}

void FakeReplaceWindow::setQuestion(ViewId panel, const Question& question) {
    find(panel).question = question;
}

void FakeReplaceWindow::setApplyAllHidden(ViewId panel, bool hidden) {
    find(panel).applyAllHidden = hidden;
}

bool FakeReplaceWindow::isApplyAllOn(ViewId panel) const {
    return find(panel).applyAllOn;
}

void FakeReplaceWindow::present() {
    isVisible = true;
    ++presentCount;
}

// Only visibility and the count change; the views stay in the column until they are removed.
void FakeReplaceWindow::close() {
    isVisible = false;
    ++closeCount;
}

std::vector<std::string> FakeReplaceWindow::layout() const {
    std::vector<std::string> names;
    for (const auto& view : column) {
        names.push_back(view.isSeparator ? "separator" : "panel");
    }
    return names;
}

FakeReplaceWindow::View& FakeReplaceWindow::panel(std::size_t index) {
    for (auto& view : column) {
        // The index drops only at panels, because a separator ends the condition early. With
        // panel, separator, panel and index 1, the first panel lowers it to 0, the separator is
        // skipped and the second panel is returned.
        if (!view.isSeparator && index-- == 0) {
            return view;
        }
    }
    throw std::out_of_range("no such panel");
}

void FakeReplaceWindow::press(std::size_t panelIndex, Button button) {
    // A copy, since answering may remove the panel and its actions with it.
    const PanelActions actions = panel(panelIndex).actions;
    switch (button) {
        case Button::keepBoth:
            actions.keepBoth();
            return;
        case Button::merge:
            actions.merge();
            return;
        case Button::stop:
            actions.stop();
            return;
        case Button::replace:
            actions.replace();
            return;
    }
}

FakeReplaceWindow::View& FakeReplaceWindow::find(ViewId id) {
    // `std::as_const` selects the const overload; without it this function would call itself
    // forever. Casting const away is allowed because this object is not const here.
    return const_cast<View&>(std::as_const(*this).find(id));
}

const FakeReplaceWindow::View& FakeReplaceWindow::find(ViewId id) const {
    const auto it =
        std::find_if(column.begin(), column.end(), [&](const View& view) { return view.id == id; });
    if (it == column.end()) {
        throw std::logic_error("no view with that id in the column");
    }
    return *it;
}

}  // namespace waypointer::testing
