/*
 * Drives the application list through a fake view and checks what the user would see and start.
 * Each test begins with three catalogue entries scanned before the controller is made. The user's
 * actions go in through the delegate held by the view, and the results are read back from the
 * names shown and the calls recorded by the fake workspace.
 */
#include "preferences/AppListViewController.hpp"

#include "apps/InstalledApps.hpp"
#include "support/ContextFixture.hpp"
#include "testing/FakeAppListView.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;
using Strings = std::vector<std::string>;

class AppListViewControllerTest : public ContextFixture {
protected:
    void SetUp() override {
        for (const auto& [id, name] :
             {std::pair{"mail", "Mail"}, {"maps", "maps"}, {"editor", "Text Editor"}}) {
            install(id);
            fakes.catalogue.apps.push_back({name, id, "/apps/" + std::string(id) + ".desktop"});
        }
        // The queue is run after the refresh so that work left there is done before the controller
        // is made.
        context().installedApps().refresh();
        fakes.queue.runPending();
        list_ = context().makeAppListViewController(view);
    }

    AppListViewDelegate& list() { return *view.delegate; }

    testing::FakeAppListView view;
    std::unique_ptr<AppListViewController> list_;
};

TEST_F(AppListViewControllerTest, ListsTheCatalogueByNameAndNarrowsItToTheSearch) {
    // The order ignores case: by character code "maps" would come after "Text Editor".
    EXPECT_EQ(view.names, (Strings{"Mail", "maps", "Text Editor"}));
    list().searchChanged("MA");
    EXPECT_EQ(view.names, (Strings{"Mail", "maps"}));
    list().searchChanged("edit");
    EXPECT_EQ(view.names, (Strings{"Text Editor"}));
    // Rows are counted in the narrowed list, so row 0 is now the editor and no longer Mail.
    EXPECT_EQ(list().app(0).path, "/apps/editor.desktop");

    // A new scan shows at once, still searched.
    fakes.catalogue.apps.push_back({"Code Editor", "code", "/apps/code.desktop"});
    fakes.queue.advance(InstalledApps::minimumScanInterval);
    context().installedApps().refresh();
    fakes.queue.runPending();
    EXPECT_EQ(view.names, (Strings{"Code Editor", "Text Editor"}));
}

TEST_F(AppListViewControllerTest, ADoubleClickOrReturnOpensTheSelectedApp) {
    struct Case {
        const char* what;
        std::optional<std::size_t> selection;
        std::string characters;
        std::int64_t keyCode;
        bool handled;
        Strings launched;
    };
    // Being handled and opening something are separate results: Return without a selection is
    // handled yet launches nothing. Selection 2 is the third row, Text Editor.
    const Case cases[] = {
        {"Return",
         2,
         "\r",
         AppListViewController::returnKeyCode,
         true,
         {"openApplication /apps/editor.desktop"}},
        {"Return typing nothing (a dead key)",
         2,
         "",
         AppListViewController::returnKeyCode,
         false,
         {}},
        {"another key", 2, "a", 0, false, {}},
        {"Return without a selection",
         std::nullopt,
         "\r",
         AppListViewController::returnKeyCode,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.workspace.calls.clear();
        view.selection = c.selection;
        EXPECT_EQ(list().keyDown(c.characters, c.keyCode), c.handled);
        EXPECT_EQ(fakes.workspace.calls, c.launched);
    }

    fakes.workspace.calls.clear();
    view.selection = 0;
    list().openSelectedApp();
    EXPECT_EQ(fakes.workspace.calls, (Strings{"openApplication /apps/mail.desktop"}));
}

}  // namespace
}  // namespace waypointer
