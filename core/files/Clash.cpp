/*
 * Sorts a name clash by how many of its two items are folders, and builds the question to the user
 * from that. Clash::kind() counts the folders, ruleFor() turns the kind into the buttons to offer,
 * and question() joins both with the wording for each item. The texts rest on the summaries stored
 * in the Clash, so they describe the items as they were when those were taken.
 */
#include "files/Clash.hpp"

#include <array>

#include "files/PathNames.hpp"

namespace waypointer {

namespace {

using Button = ReplaceWindow::Button;

// What each kind of clash offers. The default answer leaves every item where it is or puts
// it beside the other; Replace, which sends the item there to the trash, is never the default.
struct KindRule {
    ClashKind kind;
    bool offersMerge;
    Button defaultButton;
};

constexpr std::array<KindRule, 3> kindRules = {{
    {ClashKind::noFolder, false, Button::keepBoth},
    {ClashKind::oneFolder, false, Button::keepBoth},
    {ClashKind::bothFolders, true, Button::merge},
}};

// A kind without a row falls back to the noFolder rule, so a new ClashKind needs its own row to be
// asked about properly.
const KindRule& ruleFor(ClashKind kind) {
    for (const KindRule& rule : kindRules) {
        if (rule.kind == kind) {
            return rule;
        }
    }
    return kindRules.front();
}

// An item that cannot be looked at counts as no folder, so a folder moved onto one is a oneFolder
// clash.
bool isFolder(const std::optional<ItemSummary>& item) {
    return item && item->kind == ItemKind::folder;
}

// "A file", "A folder", ... as the question's first words.
std::string noun(const std::optional<ItemSummary>& item) {
    if (!item) {
        return "An item";
    }
    switch (item->kind) {
        case ItemKind::file:
            return "A file";
        case ItemKind::folder:
            return "A folder";
        case ItemKind::link:
            return "A link";
        case ItemKind::other:
            break;
    }
    return "An item";
}

}  // namespace

std::string describedItem(const std::optional<ItemSummary>& item) {
    if (!item) {
        return "an item that can’t be looked at";
    }
    switch (item->kind) {
        case ItemKind::file:
            return "a file";
        case ItemKind::link:
            return "a link";
        case ItemKind::other:
            return "a special file (a pipe, socket or device)";
        case ItemKind::folder:
            break;
    }
    // Only folders get this far. A missing count is told apart from a count of zero, so an
    // unreadable folder is never called empty.
    if (!item->entryCount) {
        return "a folder whose items can’t be counted";
    }
    if (*item->entryCount == 0) {
        return "an empty folder";
    }
    const std::size_t count = *item->entryCount;
    return "a folder with " + std::to_string(count) + (count == 1 ? " item" : " items");
}

ClashKind Clash::kind() const {
    const int folders = (isFolder(moving) ? 1 : 0) + (isFolder(existing) ? 1 : 0);
    return folders == 2 ? ClashKind::bothFolders
                        : (folders == 1 ? ClashKind::oneFolder : ClashKind::noFolder);
}

ReplaceWindow::Question Clash::question() const {
    const KindRule& rule = ruleFor(kind());
    ReplaceWindow::Question question;
    question.text = noun(existing) + " named " + quotedName(file) + " already exists in " +
                    quotedName(folder) + ".";
    // With a folder on either side the question also describes both items, since Replace may then
    // take a whole tree to the trash.
    if (rule.kind == ClashKind::noFolder) {
        question.details = "Replace moves the one there to the trash.";
    } else {
        question.details = "The one there is " + describedItem(existing) +
                           "; the one you’re moving is " + describedItem(moving) + ".";
        if (rule.offersMerge) {
            question.details +=
                " Merge moves the items of yours into it and asks about each name taken there.";
        }
        question.details += " Replace moves the one there, with everything in it, to the trash.";
    }
    question.offersMerge = rule.offersMerge;
    question.defaultButton = rule.defaultButton;
    return question;
}

// Replace given for two files does not extend to a clash with a folder, whose question would have
// said more.
bool Clash::answerCovers(ReplaceResponse response, const Clash& other) const {
    return response == ReplaceResponse::keepBoth || other.kind() == kind();
}

}  // namespace waypointer
