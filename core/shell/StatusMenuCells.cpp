/*
 * Builds menu items from the application and file actions of a spec and performs the action when
 * its item is chosen. Each item carries its `Action` in `representedObject`, which serves both as
 * what a click runs and as the mark by which a rebuild recognises the items to remove. No list of
 * added items is kept between rebuilds.
 */
#include "shell/StatusMenuCells.hpp"

#include "apps/ActionExecutor.hpp"
#include "apps/ApplicationNames.hpp"
#include "files/PathNames.hpp"
#include "model/ReticleSpecModel.hpp"

namespace waypointer {

StatusMenuCells::StatusMenuCells(Services services) : services_(services) {}

void StatusMenuCells::rebuildStatusMenu(Menu& menu) {
    // The pointer form of `any_cast` gives null for an item holding something else or nothing, so
    // such items stay unless they are one of the two separators. Removing has to come before
    // appending, or each rebuild would double the groups.
    menu.removeItems([](const MenuItem& item) {
        return std::any_cast<Action>(&item.representedObject) != nullptr ||
               item.identifier == mainSpecSeparator || item.identifier == farSpecSeparator;
    });
    appendGroup(menu, mainSpecSeparator, services_.model.mainSpec());
    appendGroup(menu, farSpecSeparator, services_.model.farSpec());
}

void StatusMenuCells::appendGroup(Menu& menu, const char* separator, const ReticleSpec& spec) {
    auto items = cellMenuItems(spec);
    // The separator waits for this result because a spec with actions can still yield no items,
    // for instance when its only application is not installed.
    if (items.empty()) {
        return;
    }
    menu.addItem(MenuItem::separator(separator));
    for (auto& item : items) {
        menu.addItem(std::move(item));
    }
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
    const auto path = services_.workspace.pathForApplication(action.stringValue);
    if (!path) {
        return std::nullopt;
    }
    const auto file = services_.workspace.applicationAtPath(*path);
    // Where the workspace knows the path but not the application, the last path component stands
    // in for the display name.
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
    // The closure holds `this`, so this object must outlive the items it made.
    item.action = [this](const MenuItem& sender) { executeActionWithSender(sender); };
    return item;
}

void StatusMenuCells::executeActionWithSender(const MenuItem& sender) {
    const auto* action = std::any_cast<Action>(&sender.representedObject);
    if (!action || (action->type != ActionType::app && action->type != ActionType::file)) {
        return;
    }
    services_.actions.performAction(*action, services_.workspace.frontmostApplication(),
                                    std::nullopt);
}

}  // namespace waypointer
