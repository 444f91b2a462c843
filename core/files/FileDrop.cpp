/*
 * Keeps count of a drop's open work and holds back its problems until nothing is open. The end of
 * planning, a finished move and an answer all lead to the same check, so whichever comes last
 * brings up the alert. A drop without problems ends silently.
 */
#include "files/FileDrop.hpp"

#include <utility>

#include "files/PathNames.hpp"

namespace waypointer {

namespace {

// An alert lists this many problems; a drop of hundreds of unreadable files stays readable.
constexpr std::size_t problemsListed = 10;

}  // namespace

FileDrop::FileDrop(std::string folder, ItemIdentity folderIdentity, UserAlerts& alerts)
    : folder_(std::move(folder)), folderIdentity_(folderIdentity), alerts_(alerts) {}

void FileDrop::planned() {
    planning_ = false;
    alertWhenSettled();
}

void FileDrop::end() {
    --running_;
    alertWhenSettled();
}

void FileDrop::answered(std::size_t count) {
    // Capped because a drop made only to carry out an answer never expected one: 3 answers against
    // 0 waiting leave 0, where a plain unsigned subtraction would wrap.
    waiting_ -= std::min(count, waiting_);
    alertWhenSettled();
}

void FileDrop::stopAsking() {
    waiting_ = 0;
    alertWhenSettled();
}

void FileDrop::leaveBehind(const std::vector<std::string>& names) {
    if (names.empty()) {
        return;
    }
    std::string list;
    for (const auto& name : names) {
        list += (list.empty() ? "" : ", ") + quotedName(name);
    }
    fail("Left where they were after that: " + list);
}

void FileDrop::alertWhenSettled() {
    if (planning_ || running_ > 0 || waiting_ > 0 || problems_.empty()) {
        return;
    }
    const std::string where = quotedName(folder_);
    alerts_.show(
        placed_ == 0 ? "Nothing was moved into " + where : "Not everything was moved into " + where,
        alertMessage());
    // Emptied so that a later check does not show the same problems again.
    problems_.clear();
}

std::string FileDrop::alertMessage() const {
    std::string message;
    for (std::size_t i = 0; i < problems_.size() && i < problemsListed; ++i) {
        message += (i == 0 ? "" : "\n") + problems_[i];
    }
    // With 12 problems, the first 10 are listed and the last line reads "and 2 more".
    if (problems_.size() > problemsListed) {
        message += "\nand " + std::to_string(problems_.size() - problemsListed) + " more";
    }
    return message;
}

}  // namespace waypointer
