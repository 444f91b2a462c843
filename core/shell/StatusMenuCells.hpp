#pragma once

#include <vector>

#include "foundation/Menu.hpp"
#include "model/Action.hpp"
#include "platform/Conventions.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

class ActionExecutor;
class ReticleSpec;
class ReticleSpecModel;

// The status menu's items for the cells: below the menu's own items, a group for the main
// set and one for the far set, each opened by a separator, with one item per application or
// file cell, so every configured cell can be performed from the menu too. The menu's own items
// after its closing separator (Quit) stay below the cells, where a click aimed at a cell
// cannot reach them.
class StatusMenuCells {
public:
    static constexpr const char* mainSpecSeparator = "mainSpecSeparator";
    static constexpr const char* farSpecSeparator = "farSpecSeparator";
    static constexpr const char* closingSeparator = "closingSeparator";

    struct Services {
        Workspace& workspace;
        ReticleSpecModel& model;
        ActionExecutor& actions;
        const Conventions& conventions;
    };

    explicit StatusMenuCells(Services services);

    // Replaces the cell items and their separators with items for the cells as they are now;
    // the menu's own items stay. An empty group gets no separator.
    void rebuildStatusMenu(Menu& menu);
    // The outer cells in order, top left to bottom right: one item per application that is
    // installed and per file; other cells are left out.
    std::vector<MenuItem> cellMenuItems(const ReticleSpec& spec);
    // Performs the Action a cell item stands for; other senders do nothing.
    void executeActionWithSender(const MenuItem& sender);

private:
    void appendGroup(std::vector<MenuItem>& items, const char* separator, const ReticleSpec& spec);
    std::optional<MenuItem> applicationItem(const Action& action);
    MenuItem fileItem(const Action& action);
    MenuItem cellItem(const Action& action, std::string title, const std::string& path);

    Services services_;
};

}  // namespace waypointer
