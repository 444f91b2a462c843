#pragma once

#include <optional>
#include <string>

#include "files/ReplaceResponse.hpp"
#include "platform/FileManager.hpp"
#include "platform/ReplaceWindow.hpp"

namespace waypointer {

// "a file", "a folder with 40 items", ...; for an item that cannot be looked at, says so.
std::string describedItem(const std::optional<ItemSummary>& item);

// Whether folders are involved decides what can be answered and what the question has to say.
enum class ClashKind { noFolder, oneFolder, bothFolders };

// A moved item whose name is taken in the folder it goes to: what each of the two was when the
// question about it was put. An answer is carried out only while the item there is still the
// one seen.
struct Clash {
    // The moved item's path and the folder's.
    std::string file;
    std::string folder;
    // None where it cannot be looked at.
    std::optional<ItemSummary> moving;
    std::optional<ItemSummary> existing;

    ClashKind kind() const;
    ReplaceWindow::Question question() const;
    // An answer applied to all covers the other items it can be given without saying more
    // than this question said: Keep Both any of them, Merge and Replace those that clash the
    // same way.
    bool answerCovers(ReplaceResponse response, const Clash& other) const;
};

}  // namespace waypointer
