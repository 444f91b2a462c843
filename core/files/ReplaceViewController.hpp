#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/Clash.hpp"
#include "files/ReplaceResponse.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer {

class MasterReplaceViewController;

// One panel of the replace window: the conflicting items of one drop, asked about one at a
// time, current one first. Answering the last item, Stop, or an answer applied to all that
// leaves none removes the panel, which destroys it; every action does that as its very last
// step.
class ReplaceViewController {
public:
    // Looks at an item and at the one whose name it would take, as they are now.
    using Describe = std::function<Clash(const std::string& file)>;

    ReplaceViewController(ReplaceWindow& window, MasterReplaceViewController& master,
                          std::vector<std::string> fileUrls, Describe describe,
                          ReplaceCallback callback);
    ReplaceViewController(const ReplaceViewController&) = delete;
    ReplaceViewController& operator=(const ReplaceViewController&) = delete;

    // Appends the panel to the window's column, wired to this controller's buttons.
    ReplaceWindow::ViewId loadView();
    ReplaceWindow::ViewId view() const { return view_; }
    const std::vector<std::string>& fileUrls() const { return fileUrls_; }

    // Asks about the current item, or removes the panel when none is left.
    void showCurrentConflict();
    // Answers nothing for the remaining items: they stay where they are.
    void stop();
    void keepBoth() { answer(ReplaceResponse::keepBoth); }
    void replace() { answer(ReplaceResponse::replace); }
    void merge() { answer(ReplaceResponse::merge); }
    // Applies to the current item, or, while "Apply to all" is on, to the remaining ones it
    // covers (Clash::answerCovers); the others are asked about next.
    void answer(ReplaceResponse response);

private:
    std::vector<std::string> takeAnswered(ReplaceResponse response);

    ReplaceWindow& window_;
    MasterReplaceViewController& master_;
    std::vector<std::string> fileUrls_;
    Describe describe_;
    ReplaceCallback callback_;
    ReplaceWindow::ViewId view_ = 0;
};

}  // namespace waypointer
