/*
 * Works through a list of conflicting items, turning each button press into a callback and then
 * either the next question or the panel's removal. The view must be loaded before a question is
 * shown, since the window is addressed through its id.
 */
#include "files/ReplaceViewController.hpp"

#include <utility>

#include "files/MasterReplaceViewController.hpp"
#include "files/PathNames.hpp"

namespace waypointer {

ReplaceViewController::ReplaceViewController(ReplaceWindow& window,
                                             MasterReplaceViewController& master,
                                             std::vector<std::string> fileUrls,
                                             ReplaceCallback callback)
    : window_(window),
      master_(master),
      fileUrls_(std::move(fileUrls)),
      callback_(std::move(callback)) {}

ReplaceWindow::ViewId ReplaceViewController::loadView() {
    view_ =
        window_.appendPanel({[this] { keepBoth(); }, [this] { stop(); }, [this] { replace(); }});
    return view_;
}

void ReplaceViewController::showCurrentConflict() {
    if (fileUrls_.empty()) {
        master_.removePanel(*this);
        // The panel may be destroyed by now, so no member may be touched after the removal.
        return;
    }
    window_.setApplyAllHidden(view_, fileUrls_.size() == 1);
    window_.setQuestion(view_, "An item named \"" + lastPathComponent(fileUrls_.front()) +
                                   "\" already exists in this location. Do you want to replace "
                                   "it with the one you're moving?");
}

void ReplaceViewController::stop() {
    if (callback_) {
        callback_(ReplaceResponse::stop, {});
    }
    master_.removePanel(*this);
}

void ReplaceViewController::answer(ReplaceResponse response) {
    // Taken off the list before the callback runs, so the next question is about what remains.
    const auto answered = takeAnswered();
    if (callback_) {
        callback_(response, answered);
    }
    showCurrentConflict();
}

std::vector<std::string> ReplaceViewController::takeAnswered() {
    // With three items left, "Apply to all" hands over all three; otherwise the first goes and two
    // remain. The list must not be empty here.
    if (window_.isApplyAllOn(view_)) {
        return std::exchange(fileUrls_, {});
    }
    std::vector<std::string> current{fileUrls_.front()};
    fileUrls_.erase(fileUrls_.begin());
    return current;
}

}  // namespace waypointer
