#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/Clash.hpp"
#include "platform/FileManager.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer {

// One drop of items onto a folder, from its planning until every item is in place, left where
// the user chose to leave it, or reported: the names its items take in the folder, the moves
// under way, the items waiting for the user's answer (and what the question about each saw)
// and what went wrong. Once nothing runs and nothing waits, whatever went wrong is shown to
// the user in one alert.
class FileDrop {
public:
    FileDrop(std::string folder, ItemIdentity folderIdentity, UserAlerts& alerts);
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

    const std::string& folder() const { return folder_; }
    const ItemIdentity& folderIdentity() const { return folderIdentity_; }

    // The names in the folder that items of this drop have taken or are taking, so that no
    // item of the drop replaces another.
    void claim(const std::string& name) { claimed_.insert(name); }
    void giveUp(const std::string& name) { claimed_.erase(name); }
    bool hasClaimed(const std::string& name) const { return claimed_.contains(name); }

    // Until the drop is planned, every item looked at, nothing is alerted.
    void planned();
    // A move under way.
    void begin() { ++running_; }
    void end();
    void placed() { ++placed_; }
    void expectAnswers(std::size_t count) { waiting_ += count; }
    // Answers for `count` items, or, after Stop, for all of them.
    void answered(std::size_t count);
    void stopAsking();

    // What the question about an item saw, the latest for each item.
    void saw(const Clash& clash) { clashes_.insert_or_assign(clash.file, clash); }
    const Clash* clashSeen(const std::string& file) const;

    void fail(const std::string& reason) { problems_.push_back(reason); }
    // An item that is in its place, but not all went as asked (its original stayed).
    void note(const std::string& report) { notes_.push_back(report); }
    // Items that stayed where they were because an earlier one failed.
    void leaveBehind(const std::vector<std::string>& names);

    // Items in their place so far.
    std::size_t placedCount() const { return placed_; }
    // Items being moved or waiting for an answer.
    std::size_t underWayCount() const { return running_ + waiting_; }

    // Runs once, when the drop has settled (right away when it has already).
    void whenSettled(std::function<void()> settled);

private:
    bool isSettled() const;
    void alertWhenSettled();
    void alert();

    std::string folder_;
    ItemIdentity folderIdentity_;
    UserAlerts& alerts_;
    std::set<std::string> claimed_;
    bool planning_ = true;
    std::size_t running_ = 0;
    std::size_t waiting_ = 0;
    std::size_t placed_ = 0;
    std::vector<std::string> problems_;
    std::vector<std::string> notes_;
    std::map<std::string, Clash> clashes_;
    std::vector<std::function<void()>> settled_;
};

}  // namespace waypointer
