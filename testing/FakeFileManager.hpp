#pragma once

#include <set>
#include <string>

#include "platform/FileManager.hpp"

namespace waypointer::testing {

// A file manager over the real file system, for tests that work in a temporary folder. Tests
// can make single items fail or their existence undeterminable.
class FakeFileManager : public FileManager {
public:
    std::optional<bool> itemExists(const std::string& path) const override;
    std::optional<ItemIdentity> itemIdentity(const std::string& path) const override;
    Error moveItem(const std::string& source, const std::string& destination) override;
    Error copyItem(const std::string& source, const std::string& destination) override;
    Error replaceItem(const std::string& original, const std::string& replacement) override;

    // Moving, copying or putting one of these in another item's place fails.
    std::set<std::string> failingSources;
    // Whether these exist, and what they are, cannot be determined.
    std::set<std::string> undeterminable;

    static inline const std::string scriptedFailure = "The operation couldn't be completed.";

private:
    // Why an item cannot go to `destination`, if it cannot.
    Error refusal(const std::string& source, const std::string& destination) const;
};

}  // namespace waypointer::testing
