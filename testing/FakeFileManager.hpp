#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/FileManager.hpp"

namespace waypointer::testing {

// A file manager over the real file system, for tests that work in a temporary folder. Tests
// can make single items fail or their existence undeterminable. What is replaced goes to
// `trashFolder`, numbered in order.
class FakeFileManager : public FileManager {
public:
    std::optional<bool> itemExists(const std::string& path) const override;
    std::optional<ItemIdentity> itemIdentity(const std::string& path) const override;
    std::optional<ItemSummary> itemSummary(const std::string& path) const override;
    std::optional<std::vector<std::string>> folderEntries(const std::string& path) const override;
    Outcome moveItem(const std::string& source, const std::string& destination) override;
    Error copyItem(const std::string& source, const std::string& destination) override;
    Outcome replaceItem(const std::string& original, const std::string& replacement) override;
    void removeEmptyFolder(const std::string& path) override;

    // Moving, copying or putting one of these in another item's place fails.
    std::set<std::string> failingSources;
    // Whether these exist, and what they are, cannot be determined.
    std::set<std::string> undeterminable;
    // Moving one of these copies it and reports that its original stayed.
    std::set<std::string> originalsThatStay;
    // Runs just before a move or replacement, as another program might act meanwhile.
    std::function<void()> beforeEachOperation;
    std::string trashFolder;

    static inline const std::string scriptedFailure = "The operation couldn't be completed.";
    static inline const std::string originalStayed = "the original stayed because it changed";

private:
    // Why an item cannot go to `destination`, if it cannot.
    Error refusal(const std::string& source, const std::string& destination) const;

    int trashed_ = 0;
};

}  // namespace waypointer::testing
