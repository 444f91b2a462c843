#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/MasterReplaceViewController.hpp"
#include "files/ReplaceResponse.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer {

// The program's one replace window, filled on demand and emptied when its last panel goes.
class ReplaceDialog {
public:
    // Without a window nothing can be asked, and items with taken names stay where they are.
    explicit ReplaceDialog(ReplaceWindow* window);
    ReplaceDialog(const ReplaceDialog&) = delete;
    ReplaceDialog& operator=(const ReplaceDialog&) = delete;

    // Adds a panel for the items under any already shown and brings the window to the front;
    // false when there is no window to ask in.
    bool presentReplaceDialog(std::vector<std::string> files,
                              ReplaceViewController::Describe describe, ReplaceCallback callback);
    bool isShown() const { return master_ != nullptr; }

private:
    ReplaceWindow* window_;
    std::unique_ptr<MasterReplaceViewController> master_;
};

}  // namespace waypointer
