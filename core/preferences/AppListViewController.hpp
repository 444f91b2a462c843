#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/InstalledApp.hpp"
#include "foundation/Subscription.hpp"
#include "platform/AppListView.hpp"
#include "platform/Workspace.hpp"
#include "shell/WindowController.hpp"

namespace waypointer {

class ActionExecutor;
class InstalledApps;

// The app list window's content: the catalogue's applications in name order, narrowed to those
// whose name holds the search text. A row is dragged onto a position button, or opened with a
// double-click or Return.
class AppListViewController : public WindowController::Content, public AppListViewDelegate {
public:
    // The key that opens the selected application.
    static constexpr std::int64_t returnKeyCode = 36;

    struct Services {
        InstalledApps& installedApps;
        Workspace& workspace;
        ActionExecutor& actions;
    };

    AppListViewController(Services services, AppListView& view);
    ~AppListViewController() override;
    AppListViewController(const AppListViewController&) = delete;
    AppListViewController& operator=(const AppListViewController&) = delete;

    std::size_t numberOfRows() const override { return rows_.size(); }
    const InstalledApp& app(std::size_t row) const override { return rows_[row]; }
    Image icon(std::size_t row) const override;

    void searchChanged(const std::string& text) override;
    void openSelectedApp() override;
    bool keyDown(const std::string& characters, std::int64_t keyCode) override;

private:
    void reloadRows();

    const Services services_;
    AppListView& view_;
    std::string searchText_;
    std::vector<InstalledApp> rows_;
    Subscription scanObserver_;
};

}  // namespace waypointer
