/*
 * Turns clicks, menu choices and drops on one reticle position into an Action, and keeps the
 * view's picture, its description and the popup menu in step with it. A click builds the menu and
 * hands it to the view, which answers with an index; menuItemChosen routes that to one of the
 * select methods, while a drop goes to selectApp directly. The select methods share an order that
 * matters: give up the extra menu item while selectedAction_ still holds the old choice, then
 * store the new one and report it through complete().
 */
#include "preferences/AppButton.hpp"

#include <memory>

#include "apps/ApplicationNames.hpp"
#include "apps/InstalledApps.hpp"
#include "files/BookmarkManager.hpp"
#include "files/PathNames.hpp"
#include "icons/ImageManager.hpp"

namespace waypointer {

namespace {

using Kind = PositionMenuItem::Kind;

const std::string clearTitle = "Leave Empty";
const std::string chooseFileTitle = "Choose File…";
const std::string chooseFolderTitle = "Choose Folder…";
const std::string lastAppTitle = "Last Frontmost App";
const std::string emptyDescription = "Empty";

// The picture of an empty position: a small sign in its middle that invites adding something.
Image addImage() {
    constexpr double signShare = 0.3;
    const IconRef sign{"list-add", {"add"}};
    return Image{
        {ImageManager::pictureSize, ImageManager::pictureSize},
        [sign](Canvas& canvas, const Rect& rect) {
            // In a rect of 100 by 100 the sign is 30 by 30 and starts 35 in from the edges, since
            // 50 - 15 = 35.
            const Size size{rect.size.width * signShare, rect.size.height * signShare};
            const Point centre = rect.center();
            canvas.drawIcon(sign, {{centre.x - size.width / 2, centre.y - size.height / 2}, size});
        }};
}

Image chooseFileImage() {
    return ImageManager::iconImage(IconRef{"document-open", {"text-x-generic"}});
}

Image chooseFolderImage() {
    return ImageManager::iconImage(IconRef{"folder-open", {"folder"}});
}

}  // namespace

AppButton::AppButton(Services services, AppButtonView& view, int tag)
    : services_(services), view_(view), tag_(tag) {
    // The view calls back into this button until the destructor clears the delegate, so the view
    // has to outlive the button.
    view_.setDelegate(this);
    view_.setDescription(emptyDescription);
}

AppButton::~AppButton() {
    view_.setDelegate(nullptr);
}

void AppButton::showAction(const OptionalAction& action) {
    selectedAction_ = action;
    showImage(action);
}

// A running-app Action keeps whatever picture the button had.
void AppButton::showImage(const OptionalAction& action) {
    if (!action) {
        view_.setImage(addImage());
    } else if (action->type != ActionType::runningApp) {
        view_.setImage(imageFor(*action));
    }
    view_.setDescription(describe(action));
}

// The pictures the reticle's own cells show.
std::optional<Image> AppButton::imageFor(const Action& action) const {
    if (action.type == ActionType::lastApp) {
        return services_.images.lastAppImage();
    }
    return services_.images.cellImage(action);
}

std::string AppButton::describe(const OptionalAction& action) const {
    if (!action) {
        return emptyDescription;
    }
    switch (action->type) {
        case ActionType::file:
            return lastPathComponent(action->stringValue);
        case ActionType::lastApp:
            return lastAppTitle;
        case ActionType::app:
        case ActionType::runningApp:
            return appName(action->stringValue);
    }
    return emptyDescription;
}

// Tries the catalogue, then the workspace, and falls back to the bundle identifier itself, so an
// application found in neither still gets a description.
std::string AppButton::appName(const std::string& bundleId) const {
    if (const auto app = services_.installedApps.app(bundleId)) {
        return app->name;
    }
    if (const auto app = uncataloguedApp(bundleId)) {
        return app->name;
    }
    return bundleId;
}

// The installed application the catalogue does not list (yet), as the workspace finds it.
std::optional<InstalledApp> AppButton::uncataloguedApp(const std::string& bundleId) const {
    const auto path = services_.workspace.pathForApplication(bundleId);
    if (!path) {
        return std::nullopt;
    }
    const auto file = services_.workspace.applicationAtPath(*path);
    // The workspace may know a path and yet not read it as an application file; the name then
    // comes from the path's last component.
    const std::string displayName = file ? file->displayName : lastPathComponent(*path);
    return InstalledApp{applicationName(displayName, services_.conventions.applicationExtension),
                        bundleId, *path};
}

// Works on the menu already built. Before the first click there is nothing to mark, and buildMenu
// later derives the check from selectedAction_. The old extra item goes first, so that it neither
// matches the search nor stays beside a new one.
void AppButton::markAppInMenu(const InstalledApp& app) {
    if (!menu_) {
        return;
    }
    removeAdditionalMenuItem();
    bool anyChecked = false;
    for (PositionMenuItem& item : *menu_) {
        item.checked = item.app && item.app->bundleId == app.bundleId;
        anyChecked = anyChecked || item.checked;
    }
    if (!anyChecked) {
        PositionMenuItem item = appMenuItem(app);
        item.checked = true;
        insertAdditionalMenuItem(std::move(item));
    }
}

// Built anew at each opening, so applications installed or removed since show as they are now.
void AppButton::clicked() {
    menu_ = buildMenu();
    // The index refers to the menu as it is handed over here; an item inserted or erased before
    // the view answers would shift what it points at.
    view_.popUpMenu(*menu_, [this](std::size_t index) { menuItemChosen(index); });
}

// Puts the clear item at index 0 and the extra item, if there is one, at 1, followed by the two
// choosers, the last app item, a separator and the catalogue. With a file chosen the first chooser
// is thus at 2, otherwise at 1 unless an extra application is inserted. additionalItemInMenu_
// starts false because the new menu holds no extra item yet, while additionalMenuItem_ is kept, as
// the application branch at the end may need it.
std::vector<PositionMenuItem> AppButton::buildMenu() {
    std::vector<PositionMenuItem> menu{{Kind::clear, clearTitle, std::nullopt, !selectedAction_}};
    additionalItemInMenu_ = false;
    const bool fileChosen = selectedAction_ && selectedAction_->type == ActionType::file;
    if (fileChosen) {
        additionalMenuItem_ = fileMenuItem(selectedAction_->stringValue);
        menu.push_back(*additionalMenuItem_);
        additionalItemInMenu_ = true;
    }
    const bool lastAppChosen = selectedAction_ && selectedAction_->type == ActionType::lastApp;
    menu.push_back({Kind::chooseFile, chooseFileTitle, chooseFileImage()});
    menu.push_back({Kind::chooseFolder, chooseFolderTitle, chooseFolderImage()});
    menu.push_back({Kind::lastApp, lastAppTitle, services_.images.lastAppImage(), lastAppChosen});
    menu.push_back({Kind::separator});
    const bool appChosen = selectedAction_ && selectedAction_->type == ActionType::app;
    bool anyChecked = false;
    for (const InstalledApp& app : services_.installedApps.sorted()) {
        PositionMenuItem item = appMenuItem(app);
        item.checked = appChosen && selectedAction_->stringValue == app.bundleId;
        anyChecked = anyChecked || item.checked;
        menu.push_back(std::move(item));
    }
    // Only a chosen application that no catalogue row matched needs an extra item. Inserting it
    // moves the choosers and everything after them down by one.
    if (appChosen && !anyChecked) {
        // An application the workspace does not find either, such as one dropped on the
        // button from outside the application folders, keeps the item it was given.
        std::optional<InstalledApp> app = uncataloguedApp(selectedAction_->stringValue);
        // The identifiers must agree, or an item left from an earlier choice would be shown as the
        // current one.
        if (!app && additionalMenuItem_ && additionalMenuItem_->app &&
            additionalMenuItem_->app->bundleId == selectedAction_->stringValue) {
            app = additionalMenuItem_->app;
        }
        if (app) {
            additionalMenuItem_ = appMenuItem(*app);
            additionalMenuItem_->checked = true;
            menu.insert(menu.begin() + additionalMenuItemIndex, *additionalMenuItem_);
            additionalItemInMenu_ = true;
        }
    }
    return menu;
}

PositionMenuItem AppButton::appMenuItem(const InstalledApp& app) const {
    return {Kind::app, app.name, fileIcon(app.path), false, app};
}

// The chosen file's item is always checked; choosing it again changes nothing.
PositionMenuItem AppButton::fileMenuItem(const std::string& path) const {
    return {Kind::file, lastPathComponent(path), fileIcon(path), true};
}

// Looked up when first drawn: of a menu of thousands of applications only a few rows show.
Image AppButton::fileIcon(const std::string& path) const {
    // Copies of the drawing function share this holder, so one lookup serves them all. The
    // function refers to the workspace and not to the button, so the image may outlive the button
    // but not the workspace.
    auto icon = std::make_shared<std::optional<IconRef>>();
    return Image{{ImageManager::pictureSize, ImageManager::pictureSize},
                 [&workspace = services_.workspace, path, icon](Canvas& canvas, const Rect& rect) {
                     if (!*icon) {
                         *icon = workspace.iconForFile(path);
                     }
                     canvas.drawIcon(**icon, rect);
                 }};
}

void AppButton::menuItemChosen(std::size_t index) {
    if (!menu_ || index >= menu_->size()) {
        return;
    }
    // A copy, because the select methods may erase an item from the menu, and a reference into it
    // would then show a different item or none.
    const PositionMenuItem item = (*menu_)[index];
    switch (item.kind) {
        case Kind::clear:
        case Kind::app:
            // Checking comes before selecting, as the index holds only until
            // removeAdditionalMenuItem erases the item at 1. In a menu with a file item, for
            // example, the last app item moves from 4 to 3 and takes its check along. The clear
            // item carries no application, which is how selectApp knows to empty the position.
            checkOnly(index);
            selectApp(item.app);
            break;
        case Kind::lastApp:
            checkOnly(index);
            selectLastApp();
            break;
        case Kind::chooseFile:
            handleFileSelection(FileDialogMode::file);
            break;
        case Kind::chooseFolder:
            handleFileSelection(FileDialogMode::folder);
            break;
        case Kind::file:
        case Kind::separator:
            break;
    }
}

void AppButton::handleFileSelection(FileDialogMode mode) {
    // Nothing changes until the view hands back a path. All items are unchecked then, since
    // selectFile adds the file's own item already checked.
    view_.chooseFile(mode, [this](const std::string& path) {
        checkOnly(std::nullopt);
        selectFile(path);
    });
}

void AppButton::checkOnly(std::optional<std::size_t> index) {
    if (!menu_) {
        return;
    }
    // Without an index the comparison is false for each item, which clears all the checks.
    for (std::size_t i = 0; i < menu_->size(); ++i) {
        (*menu_)[i].checked = i == index;
    }
}

// Takes an application, or empties the position when there is none. The name is shown as given and
// not looked up, so an application the catalogue lacks is still described by it.
void AppButton::selectApp(const std::optional<InstalledApp>& app) {
    removeAdditionalMenuItem();
    if (app) {
        const Action action{app->bundleId, ActionType::app};
        // The application's own icon stands in when there is no cell image for the Action.
        view_.setImage(imageFor(action).value_or(services_.images.applicationIcon(*app)));
        view_.setDescription(app->name);
        selectedAction_ = action;
    } else {
        view_.setImage(addImage());
        view_.setDescription(emptyDescription);
        selectedAction_.reset();
    }
    complete();
}

void AppButton::selectLastApp() {
    removeAdditionalMenuItem();
    selectedAction_ = Action{"", ActionType::lastApp};
    showImage(selectedAction_);
    complete();
}

// The old file's bookmark is removed before the new one is saved, because both go under the same
// identifier. The menu item is added last, after complete() has reported the choice.
void AppButton::selectFile(const std::string& path) {
    removeAdditionalMenuItem();
    const Action action{path, ActionType::file};
    showImage(action);
    services_.bookmarks.saveBookmark(path, bookmarkIdentifier());
    selectedAction_ = action;
    complete();
    PositionMenuItem item = fileMenuItem(path);
    if (menu_) {
        insertAdditionalMenuItem(std::move(item));
    } else {
        // Remembered even without a menu, because removeAdditionalMenuItem gives up a bookmark
        // only while it knows of an extra item.
        additionalMenuItem_ = std::move(item);
    }
}

// A file item leaving the menu ends the access to the file and forgets its bookmark.
void AppButton::removeAdditionalMenuItem() {
    if (!additionalMenuItem_) {
        return;
    }
    // An item of another kind stands for a chosen file or folder. The bookmark is named by the
    // path in selectedAction_, not by the menu item, so the Action must still be the old one here.
    if (additionalMenuItem_->kind != Kind::app && selectedAction_) {
        services_.bookmarks.removeBookmark(selectedAction_->stringValue, bookmarkIdentifier());
    }
    // The item can be known without being in the current menu; erasing index 1 would then take
    // away the first chooser.
    if (additionalItemInMenu_ && menu_) {
        menu_->erase(menu_->begin() + additionalMenuItemIndex);
    }
    additionalMenuItem_.reset();
    additionalItemInMenu_ = false;
}

// Needs a menu, whose clear item makes index 1 a valid place to insert. The former extra item must
// be gone already, or the menu would hold two.
void AppButton::insertAdditionalMenuItem(PositionMenuItem item) {
    additionalMenuItem_ = item;
    menu_->insert(menu_->begin() + additionalMenuItemIndex, std::move(item));
    additionalItemInMenu_ = true;
}

void AppButton::complete() {
    if (selectionComplete_) {
        selectionComplete_(tag_, selectedAction_);
    }
}

// Answers the same for whatever is dragged; prepareForDrop decides whether it can be dropped.
DragOperation AppButton::dragEntered() {
    setReceivingDrag(true);
    return DragOperation::generic;
}

void AppButton::dragExited() {
    setReceivingDrag(false);
}

// Exactly one application file, told by its name.
bool AppButton::prepareForDrop(const DragPasteboard& pasteboard) {
    setReceivingDrag(false);
    return pasteboard.files.size() == 1 &&
           services_.files.isApplicationFile(pasteboard.files.front());
}

bool AppButton::performDrop(const DragPasteboard& pasteboard) {
    setReceivingDrag(false);
    if (pasteboard.files.empty()) {
        return false;
    }
    const std::string& path = pasteboard.files.front();
    // The file must yield a bundle identifier, since the Action stores that identifier and not the
    // path.
    const auto file = services_.workspace.applicationAtPath(path);
    if (!file || file->bundleIdentifier.empty()) {
        return false;
    }
    const InstalledApp app{
        applicationName(file->displayName, services_.conventions.applicationExtension),
        file->bundleIdentifier, path};
    selectApp(app);
    // selectApp has already dropped the old extra item, so this adds one only when the menu does
    // not list the application.
    markAppInMenu(app);
    return true;
}

void AppButton::setReceivingDrag(bool receiving) {
    isReceivingDrag_ = receiving;
    view_.setReceivingDrag(receiving);
}

}  // namespace waypointer
