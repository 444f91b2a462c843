#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer {

// One drop of items onto a folder, from its planning until every item is in place, left where
// the user chose to leave it, or reported: the names its items take in the folder, the moves
// under way, the items waiting for the user's answer and what went wrong. Once nothing runs
// and nothing waits, whatever went wrong is shown to the user in one alert.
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

    void fail(const std::string& reason) { problems_.push_back(reason); }
    // Items that stayed where they were because an earlier one failed.
    void leaveBehind(const std::vector<std::string>& names);

    // Items in their place so far.
    std::size_t placedCount() const { return placed_; }
    // Items being moved or waiting for an answer.
    std::size_t underWayCount() const { return running_ + waiting_; }

private:
    void alertWhenSettled();
    std::string alertMessage() const;

    std::string folder_;
    ItemIdentity folderIdentity_;
    UserAlerts& alerts_;
    std::set<std::string> claimed_;
    bool planning_ = true;
    std::size_t running_ = 0;
    std::size_t waiting_ = 0;
    std::size_t placed_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace waypointer
