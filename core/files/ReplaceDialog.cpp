/*
 * Puts each set of clashing items into a panel of its own, creating the column of panels for the
 * first one.
 */
#include "files/ReplaceDialog.hpp"

#include <utility>

namespace waypointer {

ReplaceDialog::ReplaceDialog(ReplaceWindow* window) : window_(window) {}

bool ReplaceDialog::presentReplaceDialog(std::vector<std::string> files,
                                         ReplaceViewController::Describe describe,
                                         ReplaceCallback callback) {
    if (!window_ || files.empty()) {
        return false;
    }
    if (!master_) {
        // Destroys the controller from inside its own removePanel, which therefore calls this last
        // and through a copy.
        master_ =
            std::make_unique<MasterReplaceViewController>(*window_, [this] { master_.reset(); });
    }
    master_->addPanel(std::make_unique<ReplaceViewController>(
        *window_, *master_, std::move(files), std::move(describe), std::move(callback)));
    window_->present();
    return true;
}

}  // namespace waypointer
