#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/InstalledApp.hpp"
#include "model/Action.hpp"
#include "platform/AppButtonView.hpp"
#include "platform/Conventions.hpp"
#include "platform/FileInfo.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

class BookmarkManager;
class ImageManager;
class InstalledApps;

// One position of the reticle in the preferences window. Its menu, built anew from the
// catalogue at each opening, offers an empty position, a file, a folder, the last frontmost
// application and every installed application; an
// application file dropped on it takes the position too. Whatever the user chooses becomes the
// button's Action, which it shows and hands to `selectionComplete`; a chosen file or folder
// keeps a bookmark under the button's identifier.
class AppButton : public AppButtonViewDelegate {
public:
    // Told of every choice the user makes, with the button's tag.
    using SelectionComplete = std::function<void(int tag, const OptionalAction& action)>;

    struct Services {
        ImageManager& images;
        InstalledApps& installedApps;
        BookmarkManager& bookmarks;
        Workspace& workspace;
        FileInfo& files;
        const Conventions& conventions;
    };

    static constexpr std::size_t additionalMenuItemIndex = 1;

    // The tag is the raw value of the position's Directional.
    AppButton(Services services, AppButtonView& view, int tag);
    ~AppButton() override;
    AppButton(const AppButton&) = delete;
    AppButton& operator=(const AppButton&) = delete;

    int tag() const { return tag_; }
    // The identifier a chosen file's bookmark is kept under; the tag when none is set.
    void setId(std::optional<int> id) { id_ = id; }
    int bookmarkIdentifier() const { return id_.value_or(tag_); }
    void setSelectionComplete(SelectionComplete callback) {
        selectionComplete_ = std::move(callback);
    }
    const OptionalAction& selectedAction() const { return selectedAction_; }
    void setSelectedAction(const OptionalAction& action) { selectedAction_ = action; }

    // Makes the Action the button's own and shows it; the menu, bookmarks and
    // `selectionComplete` stay as they are.
    void showAction(const OptionalAction& action);
    // Checks the application's item in the menu, adding one when the menu has none.
    void markAppInMenu(const InstalledApp& app);

    // The menu as it was built at the last click; none before the first.
    const std::optional<std::vector<PositionMenuItem>>& menu() const { return menu_; }
    bool isReceivingDrag() const { return isReceivingDrag_; }

    void clicked() override;
    DragOperation dragEntered() override;
    void dragExited() override;
    bool prepareForDrop(const DragPasteboard& pasteboard) override;
    bool performDrop(const DragPasteboard& pasteboard) override;

private:
    std::vector<PositionMenuItem> buildMenu();
    void menuItemChosen(std::size_t index);
    void handleFileSelection(FileDialogMode mode);
    void checkOnly(std::optional<std::size_t> index);
    void selectApp(const std::optional<InstalledApp>& app);
    void selectLastApp();
    void selectFile(const std::string& path);
    void removeAdditionalMenuItem();
    void insertAdditionalMenuItem(PositionMenuItem item);
    void complete();
    void setReceivingDrag(bool receiving);

    void showImage(const OptionalAction& action);
    std::optional<Image> imageFor(const Action& action) const;
    std::string describe(const OptionalAction& action) const;
    std::string appName(const std::string& bundleId) const;
    std::optional<InstalledApp> uncataloguedApp(const std::string& bundleId) const;
    PositionMenuItem appMenuItem(const InstalledApp& app) const;
    PositionMenuItem fileMenuItem(const std::string& path) const;
    Image fileIcon(const std::string& path) const;

    const Services services_;
    AppButtonView& view_;
    const int tag_;
    std::optional<int> id_;
    SelectionComplete selectionComplete_;
    OptionalAction selectedAction_;
    std::optional<std::vector<PositionMenuItem>> menu_;
    // The one item the button adds to its menu (the chosen file, or an application the
    // catalogue lacks), kept also before there is a menu to hold it.
    std::optional<PositionMenuItem> additionalMenuItem_;
    bool additionalItemInMenu_ = false;
    bool isReceivingDrag_ = false;
};

}  // namespace waypointer
