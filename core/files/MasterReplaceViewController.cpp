#include "files/MasterReplaceViewController.hpp"

#include <algorithm>
#include <utility>

namespace waypointer {

MasterReplaceViewController::MasterReplaceViewController(ReplaceWindow& window,
                                                         std::function<void()> onEmpty)
    : window_(window), onEmpty_(std::move(onEmpty)) {}

void MasterReplaceViewController::addPanel(std::unique_ptr<ReplaceViewController> panel) {
    if (panelCount() > 0) {
        column_.push_back({window_.appendSeparator(), nullptr});
    }
    ReplaceViewController& added = *panel;
    column_.push_back({added.loadView(), std::move(panel)});
    added.showCurrentConflict();
}

void MasterReplaceViewController::removePanel(ReplaceViewController& panel) {
    // The panel usually calls this from one of its own actions; it stays alive until this
    // function returns, after everything else, this controller included, is done with.
    const auto removed = takePanel(panel);
    if (!removed || panelCount() > 0) {
        return;
    }
    window_.close();
    // Called through a copy: running it may destroy this controller, `onEmpty_` included.
    const auto onEmpty = onEmpty_;
    onEmpty();
}

std::size_t MasterReplaceViewController::panelCount() const {
    return std::count_if(column_.begin(), column_.end(),
                         [](const Entry& entry) { return entry.panel != nullptr; });
}

std::unique_ptr<ReplaceViewController> MasterReplaceViewController::takePanel(
    ReplaceViewController& panel) {
    const auto entry = std::find_if(column_.begin(), column_.end(),
                                    [&](const Entry& e) { return e.panel.get() == &panel; });
    if (entry == column_.end()) {
        return nullptr;
    }
    auto taken = std::move(entry->panel);
    const auto next = eraseView(entry);
    // Prefer the separator above; the first panel has none and takes the one below.
    if (next != column_.begin() && !std::prev(next)->panel) {
        eraseView(std::prev(next));
    } else if (next != column_.end() && !next->panel) {
        eraseView(next);
    }
    return taken;
}

MasterReplaceViewController::Column::iterator MasterReplaceViewController::eraseView(
    Column::iterator entry) {
    window_.removeView(entry->view);
    return column_.erase(entry);
}

}  // namespace waypointer
