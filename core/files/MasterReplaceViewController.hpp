#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "files/ReplaceViewController.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer {

// The content of the replace window: a column of panels, one per drop, with a separator
// between neighbouring panels. It owns its panels. When the last one goes, it closes the
// window and calls `onEmpty`, which may destroy this controller.
class MasterReplaceViewController {
public:
    MasterReplaceViewController(ReplaceWindow& window, std::function<void()> onEmpty);
    MasterReplaceViewController(const MasterReplaceViewController&) = delete;
    MasterReplaceViewController& operator=(const MasterReplaceViewController&) = delete;

    void addPanel(std::unique_ptr<ReplaceViewController> panel);
    // Removes the panel together with the separator that set it off from its neighbour.
    void removePanel(ReplaceViewController& panel);
    std::size_t panelCount() const;

private:
    // A view of the column: a panel, or a separator when `panel` is empty.
    struct Entry {
        ReplaceWindow::ViewId view;
        std::unique_ptr<ReplaceViewController> panel;
    };
    using Column = std::vector<Entry>;

    std::unique_ptr<ReplaceViewController> takePanel(ReplaceViewController& panel);
    Column::iterator eraseView(Column::iterator entry);

    ReplaceWindow& window_;
    std::function<void()> onEmpty_;
    Column column_;
};

}  // namespace waypointer
