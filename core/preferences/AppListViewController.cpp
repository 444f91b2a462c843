/*
 * Keeps a filtered copy of the sorted catalogue in rows_ and serves it to the list view by row
 * number. A new search text or a finished scan rebuilds the copy and has the view reload, so row
 * numbers hold only until the next rebuild.
 */
#include "preferences/AppListViewController.hpp"

#include "apps/ActionExecutor.hpp"
#include "apps/ComparableName.hpp"
#include "apps/InstalledApps.hpp"
#include "icons/ImageManager.hpp"
#include "icons/UserCharacters.hpp"

namespace waypointer {

AppListViewController::AppListViewController(Services services, AppListView& view)
    : services_(services),
      view_(view),
      scanObserver_(services_.installedApps.addScanObserver([this] { reloadRows(); })) {
    view_.setDelegate(this);
    reloadRows();
}

AppListViewController::~AppListViewController() {
    view_.setDelegate(nullptr);
}

Image AppListViewController::icon(std::size_t row) const {
    return ImageManager::iconImage(services_.workspace.iconForFile(rows_[row].path));
}

void AppListViewController::searchChanged(const std::string& text) {
    // Brought into the same comparable form as the names in reloadRows, so both sides match alike.
    // An empty text is found in every name and lists them all.
    searchText_ = comparableName(text);
    reloadRows();
}

void AppListViewController::reloadRows() {
    rows_.clear();
    for (const InstalledApp& app : services_.installedApps.sorted()) {
        if (comparableName(app.name).find(searchText_) != std::string::npos) {
            rows_.push_back(app);
        }
    }
    view_.reloadData();
}

void AppListViewController::openSelectedApp() {
    const auto row = view_.selectedRow();
    // The view's selection may be missing or lie beyond a list that has since become shorter.
    if (row && *row < rows_.size()) {
        services_.actions.launchViaWorkspace(rows_[*row].bundleId);
    }
}

// Return opens the selection also with a modifier held, as long as the key still types one
// character.
bool AppListViewController::keyDown(const std::string& characters, std::int64_t keyCode) {
    if (keyCode != returnKeyCode || userCharacters(characters).size() != 1) {
        return false;
    }
    openSelectedApp();
    return true;
}

}  // namespace waypointer
