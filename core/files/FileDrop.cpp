/*
 * Tracks one drop through its planning, its running moves and its unanswered questions, and
 * reports once all three are over. Each call that ends planning or lowers a count checks again
 * whether the drop has settled; if so, the alert is shown first and the waiting callbacks run
 * after it.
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

// Needs an earlier begin(): the count is unsigned, and going below zero would wrap it and keep the
// drop from settling.
void FileDrop::end() {
    --running_;
    alertWhenSettled();
}

// Capped at what still waits, so answers counted after stopAsking() take nothing off. A move that
// follows from the last answer must begin() before this call, or the drop settles in between.
void FileDrop::answered(std::size_t count) {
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
    // All the names make one problem, so they take a single line of the alert.
    fail("Left where they were after that: " + list);
}

const Clash* FileDrop::clashSeen(const std::string& file) const {
    const auto found = clashes_.find(file);
    return found == clashes_.end() ? nullptr : &found->second;
}

void FileDrop::whenSettled(std::function<void()> settled) {
    if (isSettled()) {
        settled();
        return;
    }
    settled_.push_back(std::move(settled));
}

bool FileDrop::isSettled() const {
    return !planning_ && running_ == 0 && waiting_ == 0;
}

void FileDrop::alertWhenSettled() {
    if (!isSettled()) {
        return;
    }
    alert();
    // The list is emptied before the callbacks run, so each runs once and one may register another
    // meanwhile.
    for (const auto& settled : std::exchange(settled_, {})) {
        settled();
    }
}

// The title says what is true of the whole drop: an item that is in its place while its
// original stayed counts as placed.
void FileDrop::alert() {
    if (problems_.empty() && notes_.empty()) {
        return;
    }
    const std::string where = quotedName(folder_);
    std::string title;
    std::vector<std::string> lines = problems_;
    // Problems come before notes, so notes are cut first: of 12 lines, 10 are shown, then "and 2
    // more".
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    if (!problems_.empty()) {
        title = placed_ == 0 ? "Nothing was moved into " + where
                             : "Not everything was moved into " + where;
    } else if (notes_.size() == 1) {
        title = notes_.front();
        lines = {"Both are there now: check the one in " + where +
                 ", then remove the original yourself if you no longer need it."};
    } else {
        title = "Everything was copied to " + where + ", but some originals stayed";
    }
    std::string message;
    for (std::size_t i = 0; i < lines.size() && i < problemsListed; ++i) {
        message += (i == 0 ? "" : "\n") + lines[i];
    }
    if (lines.size() > problemsListed) {
        message += "\nand " + std::to_string(lines.size() - problemsListed) + " more";
    }
    // Emptied before showing, so settling again does not repeat the same report.
    problems_.clear();
    notes_.clear();
    alerts_.show(title, message);
}

}  // namespace waypointer
