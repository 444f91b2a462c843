/*
 * Asks about one clashing item at a time and passes each answer to the callback. fileUrls_ holds
 * the items still open, with the one in question at the front; answer takes the settled ones out
 * and showCurrentConflict asks about the next or removes the panel. loadView must run first, since
 * the other steps address the window through view_.
 */
#include "files/ReplaceViewController.hpp"

#include <iterator>
#include <utility>

#include "files/MasterReplaceViewController.hpp"

namespace waypointer {

ReplaceViewController::ReplaceViewController(ReplaceWindow& window,
                                             MasterReplaceViewController& master,
                                             std::vector<std::string> fileUrls, Describe describe,
                                             ReplaceCallback callback)
    : window_(window),
      master_(master),
      fileUrls_(std::move(fileUrls)),
      describe_(std::move(describe)),
      callback_(std::move(callback)) {}

ReplaceWindow::ViewId ReplaceViewController::loadView() {
    view_ = window_.appendPanel({.keepBoth = [this] { keepBoth(); },
                                 .merge = [this] { merge(); },
                                 .stop = [this] { stop(); },
                                 .replace = [this] { replace(); }});
    return view_;
}

void ReplaceViewController::showCurrentConflict() {
    if (fileUrls_.empty()) {
        master_.removePanel(*this);
        return;
    }
    window_.setApplyAllHidden(view_, fileUrls_.size() == 1);
    window_.setQuestion(view_, describe_(fileUrls_.front()).question());
}

void ReplaceViewController::stop() {
    if (callback_) {
        callback_(ReplaceResponse::stop, {});
    }
    // Last, because the master owns this panel and destroys it in this call.
    master_.removePanel(*this);
}

void ReplaceViewController::answer(ReplaceResponse response) {
    const auto answered = takeAnswered(response);
    if (callback_) {
        callback_(response, answered);
    }
    // Also last, since it removes the panel when nothing is left.
    showCurrentConflict();
}

// Needs at least one open item. With a, b and c open, "apply to all" on and only b covered by the
// answer, it returns a and b and keeps c for the next question.
std::vector<std::string> ReplaceViewController::takeAnswered(ReplaceResponse response) {
    std::vector<std::string> answered{fileUrls_.front()};
    std::vector<std::string> remaining;
    if (window_.isApplyAllOn(view_)) {
        const Clash current = describe_(fileUrls_.front());
        for (auto file = std::next(fileUrls_.begin()); file != fileUrls_.end(); ++file) {
            (current.answerCovers(response, describe_(*file)) ? answered : remaining)
                .push_back(*file);
        }
    } else {
        remaining.assign(std::next(fileUrls_.begin()), fileUrls_.end());
    }
    fileUrls_ = std::move(remaining);
    return answered;
}

}  // namespace waypointer
