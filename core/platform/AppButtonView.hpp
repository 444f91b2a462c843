#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/InstalledApp.hpp"
#include "graphics/Image.hpp"
#include "platform/Drag.hpp"

namespace waypointer {

// One item of a position button's menu.
struct PositionMenuItem {
    enum class Kind {
        clear,         // the position becomes empty
        file,          // the file or folder chosen for the position
        chooseFile,    // asks for a file
        chooseFolder,  // asks for a folder
        lastApp,       // the application that was in front before
        separator,     // ends the few fixed choices; the installed applications follow
        app            // an installed application
    };

    Kind kind = Kind::clear;
    std::string title{};
    std::optional<Image> image{};
    bool checked = false;
    // The application an app item stands for.
    std::optional<InstalledApp> app{};
};

// What a position button reports: clicks and drags over it.
class AppButtonViewDelegate {
public:
    virtual ~AppButtonViewDelegate() = default;

    virtual void clicked() = 0;
    virtual DragOperation dragEntered() = 0;
    virtual void dragExited() = 0;
    // Whether the drop may go ahead; `performDrop` then says whether it took it.
    virtual bool prepareForDrop(const DragPasteboard& pasteboard) = 0;
    virtual bool performDrop(const DragPasteboard& pasteboard) = 0;
};

// What the file dialog of a position button asks for.
enum class FileDialogMode { file, folder };

// A button of the preferences window that stands for one position of the reticle: it shows the
// position's picture and pops up its menu of choices.
class AppButtonView {
public:
    using MenuChoice = std::function<void(std::size_t index)>;
    using FileChoice = std::function<void(const std::string& path)>;

    virtual ~AppButtonView() = default;

    virtual void setDelegate(AppButtonViewDelegate* delegate) = 0;
    // None shows no picture at all.
    virtual void setImage(const std::optional<Image>& image) = 0;
    // What the position holds, in words: for the tooltip and assistive technology.
    virtual void setDescription(const std::string& description) = 0;
    // Draws the frame that says a drop would land here.
    virtual void setReceivingDrag(bool receiving) = 0;
    // Pops the menu up beside the button, its right edge half-way up, with no item under the
    // pointer. The index of the chosen item goes to `chosen`; nothing when it is dismissed.
    // The items are shown as they are given, so each opening shows what it was handed.
    virtual void popUpMenu(const std::vector<PositionMenuItem>& items, MenuChoice chosen) = 0;
    // Asks for a file or for a folder, attached to the button's window. `chosen` gets the
    // path; cancelling calls nothing.
    virtual void chooseFile(FileDialogMode mode, FileChoice chosen) = 0;
};

}  // namespace waypointer
