/*
 * Fills a menu with items for the cells of the main and far specs, and performs a cell's action
 * when its item is chosen. A rebuild first takes out what an earlier one put in, then collects
 * both groups and inserts them in one go. Each cell item carries its Action in representedObject,
 * which both marks the item for removal at the next rebuild and tells the click handler what to
 * perform. The items' handlers hold a pointer to this object, so it must outlive them.
 */
#include "shell/StatusMenuCells.hpp"

#include <algorithm>
#include <iterator>

#include "apps/ActionExecutor.hpp"
#include "apps/ApplicationNames.hpp"
#include "files/PathNames.hpp"
#include "model/ReticleSpecModel.hpp"

namespace waypointer {

StatusMenuCells::StatusMenuCells(Services services) : services_(services) {}

void StatusMenuCells::rebuildStatusMenu(Menu& menu) {
    // The pointer form of any_cast gives null for another type instead of throwing, so items
    // holding something else, or nothing, are kept.
    menu.removeItems([](const MenuItem& item) {
        return std::any_cast<Action>(&item.representedObject) != nullptr ||
               item.identifier == mainSpecSeparator || item.identifier == farSpecSeparator;
    });
    std::vector<MenuItem> groups;
    appendGroup(groups, mainSpecSeparator, services_.model.mainSpec());
    appendGroup(groups, farSpecSeparator, services_.model.farSpec());
    // Searched only after the removal, so that the index below fits the menu as it now stands.
    // Without a closing separator the search ends at items.end() and the groups go last.
    const auto& items = menu.items();
    const auto closing = std::find_if(items.begin(), items.end(), [](const MenuItem& item) {
        return item.isSeparator && item.identifier == closingSeparator;
    });
    menu.insertItems(static_cast<std::size_t>(closing - items.begin()), std::move(groups));
}

void StatusMenuCells::appendGroup(std::vector<MenuItem>& items, const char* separator,
                                  const ReticleSpec& spec) {
    // Built before the separator is added, since only the result tells whether the group is empty:
    // three cells give four items, none give none.
    auto cells = cellMenuItems(spec);
    if (cells.empty()) {
        return;
    }
    items.push_back(MenuItem::separator(separator));
    std::move(cells.begin(), cells.end(), std::back_inserter(items));
}

std::vector<MenuItem> StatusMenuCells::cellMenuItems(const ReticleSpec& spec) {
    std::vector<MenuItem> items;
    for (const Action& action : spec.outerActions()) {
        if (action.type == ActionType::app) {
            if (auto item = applicationItem(action)) {
                items.push_back(std::move(*item));
            }
        } else if (action.type == ActionType::file) {
            items.push_back(fileItem(action));
        }
    }
    return items;
}

// An application that is not installed gets no item.
std::optional<MenuItem> StatusMenuCells::applicationItem(const Action& action) {
    // For an application stringValue is a key the workspace looks up, while for a file it is the
    // path itself.
    const auto path = services_.workspace.pathForApplication(action.stringValue);
    if (!path) {
        return std::nullopt;
    }
    const auto file = services_.workspace.applicationAtPath(*path);
    const std::string displayName = file ? file->displayName : lastPathComponent(*path);
    return cellItem(
        action, applicationName(displayName, services_.conventions.applicationExtension), *path);
}

MenuItem StatusMenuCells::fileItem(const Action& action) {
    return cellItem(action, lastPathComponent(action.stringValue), action.stringValue);
}

MenuItem StatusMenuCells::cellItem(const Action& action, std::string title,
                                   const std::string& path) {
    MenuItem item;
    item.title = std::move(title);
    item.representedObject = action;
    item.image = services_.workspace.iconForFile(path);
    // The action is read from the sender at the click, so the handler needs to capture nothing but
    // this object.
    item.action = [this](const MenuItem& sender) { executeActionWithSender(sender); };
    return item;
}

void StatusMenuCells::executeActionWithSender(const MenuItem& sender) {
    const auto* action = std::any_cast<Action>(&sender.representedObject);
    // The same two types that cellMenuItems makes items for; a type added there must be let
    // through here too.
    if (!action || (action->type != ActionType::app && action->type != ActionType::file)) {
        return;
    }
    services_.actions.performAction(*action, services_.workspace.frontmostApplication(),
                                    std::nullopt);
}

}  // namespace waypointer
