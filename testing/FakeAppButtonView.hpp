#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AppButtonView.hpp"

namespace waypointer::testing {

// Keeps what the button was last told to show; the test plays the user: it clicks, picks a
// menu item and answers the file question.
class FakeAppButtonView : public AppButtonView {
public:
    void setDelegate(AppButtonViewDelegate* d) override { delegate = d; }
    void setImage(const std::optional<Image>& i) override {
        image = i;
        ++imageSets;
    }
    void setDescription(const std::string& text) override { description = text; }
    void setReceivingDrag(bool receiving) override { receivingDrag = receiving; }
    void popUpMenu(const std::vector<PositionMenuItem>& items, MenuChoice chosen) override {
        shownMenu = items;
        menuChoice = std::move(chosen);
    }
    void chooseFile(FileDialogMode mode, FileChoice chosen) override {
        fileDialogMode = mode;
        fileChoice = std::move(chosen);
    }

    // Clicks the button and picks the first item with the title from the menu it pops up.
    void choose(const std::string& title) {
        delegate->clicked();
        for (std::size_t i = 0; i < shownMenu.size(); ++i) {
            if (shownMenu[i].title == title) {
                menuChoice(i);
                return;
            }
        }
        throw std::runtime_error("no menu item " + title);
    }
    // Chooses "Choose File…" and answers with the path.
    void chooseFile(const std::string& path) {
        choose("Choose File…");
        fileChoice(path);
    }

    AppButtonViewDelegate* delegate = nullptr;
    std::optional<Image> image;
    int imageSets = 0;
    std::string description;
    bool receivingDrag = false;
    std::vector<PositionMenuItem> shownMenu;
    MenuChoice menuChoice;
    std::optional<FileDialogMode> fileDialogMode;
    FileChoice fileChoice;
};

}  // namespace waypointer::testing
