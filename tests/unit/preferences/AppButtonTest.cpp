/*
 * Drives the position buttons of the preferences window through a fake view and checks what
 * reaches the model, the bookmarks and the posted notifications. A test picks a menu item, a file
 * or a dropped path on a near or far button, then reads the reticle sets and the button's image,
 * description and menu. Accessing a button through near, far or button opens the window and runs
 * queued work first, so installed applications and seeded cells have to be in place before the
 * first access. A menu is recorded when it pops up, so a test clicks again to see the effect of a
 * choice.
 */
#include "preferences/AppButton.hpp"

#include <cctype>

#include "apps/InstalledApps.hpp"
#include "model/AppUpdate.hpp"
#include "preferences/PreferencesFixture.hpp"
#include "reticle/ReticleManager.hpp"

namespace waypointer {
namespace {

using D = Directional;
using Kind = PositionMenuItem::Kind;
using testing::FakeAppButtonView;
using testing::PreferencesFixture;
using Strings = std::vector<std::string>;

// The position buttons of a preferences window whose near t cell holds the viewer, with the
// catalogue listing the viewer and the editor. Application files carry the platform's
// extension.
class AppButtonTest : public PreferencesFixture {
protected:
    // The catalogue lists Viewer before editor, but the menus expect editor first. That is neither
    // the listing order nor plain byte order, in which "V" comes before "e".
    void SetUp() override {
        installApp("viewer", "Viewer", true);
        installApp("editor", "editor", true);
        seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("viewer")}});
    }

    std::string appFile(const std::string& name) {
        return "/apps/" + name + "." + context().platform().conventions.applicationExtension;
    }
    // An installed application, listed by the catalogue or not.
    void installApp(const std::string& id, const std::string& name, bool catalogued) {
        const std::string path = appFile(id);
        // The workspace knows the application by id and by path in either case. With catalogued
        // false it therefore has a name and an icon but no entry of its own in the menus.
        fakes.workspace.installedApps[id] = path;
        fakes.workspace.applicationFiles[path] = {
            id, name + "." + context().platform().conventions.applicationExtension};
        if (catalogued) {
            fakes.catalogue.apps.push_back({name, id, path});
        }
    }

    // The window, open, with the catalogue scanned.
    ViewController& controller() {
        // This runs on each button access, so work queued by one step of a test is done before the
        // next step looks at the result.
        ViewController& opened = open();
        fakes.queue.runPending();
        return opened;
    }
    FakeAppButtonView& near(D d) {
        controller();
        return view.button(d, false);
    }
    FakeAppButtonView& far(D d) {
        controller();
        return view.button(d, true);
    }
    // Reaches the real button behind the fake view, for its selected action or to call it
    // directly. The vectors are indexed by indexOf(d), not by the enum value that serves as the
    // bookmark tag.
    AppButton& button(D d, bool isFar = false) {
        const auto& buttons = isFar ? controller().farButtons() : controller().appButtons();
        return *buttons[static_cast<std::size_t>(indexOf(d))];
    }

    // The menu as it last popped up: each item's title, with a "*" when it is checked.
    static Strings menuOf(const FakeAppButtonView& view) {
        Strings items;
        // The item with an empty title that precedes the applications is kept as "", so positions
        // in the result match positions in the menu.
        for (const auto& item : view.shownMenu) {
            items.push_back((item.checked ? "*" : "") + item.title);
        }
        return items;
    }

    // A missing bookmark becomes a JSON null, so comparing with nullptr tests that it is gone.
    nlohmann::json bookmark(int identifier) const {
        return fakes.store.objectForKey("bookmark-" + std::to_string(identifier)).value_or(nullptr);
    }

    static DragPasteboard dragged(std::vector<std::string> files) {
        // The count has to be taken before the vector is moved into the pasteboard.
        const std::size_t count = files.size();
        return DragPasteboard{count, std::move(files), {}};
    }
};

TEST_F(AppButtonTest, TheMenuFollowsTheChoicesOverTwoOpenings) {
    near(D::t).choose("editor");
    // Viewer is still checked because this is the menu the choice was made from, shown while t
    // held the viewer. The model below already has the editor.
    EXPECT_EQ(menuOf(near(D::t)), (Strings{"Leave Empty", "Choose File…", "Choose Folder…",
                                           "Last Frontmost App", "", "editor", "*Viewer"}));
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::t),
              (Action{"editor", ActionType::app}));

    near(D::t).chooseFile("/docs/Plan");
    near(D::t).delegate->clicked();
    // A chosen file gets an item of its own at index 1, and the new menu shows it checked.
    EXPECT_EQ(menuOf(near(D::t)), (Strings{"Leave Empty", "*Plan", "Choose File…", "Choose Folder…",
                                           "Last Frontmost App", "", "editor", "Viewer"}));
    EXPECT_EQ(bookmark(2), (nlohmann::json{{"path", "/docs/Plan"}}));

    // A second file in the same position takes over the item and the bookmark under tag 2. Access
    // to the first file has to be stopped, which the list of stopped paths shows.
    near(D::t).chooseFile("/docs/Notes");
    near(D::t).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::t)),
              (Strings{"Leave Empty", "*Notes", "Choose File…", "Choose Folder…",
                       "Last Frontmost App", "", "editor", "Viewer"}));
    EXPECT_EQ(bookmark(2), (nlohmann::json{{"path", "/docs/Notes"}}));
    EXPECT_EQ(fakes.bookmarks.stopped, (Strings{"/docs/Plan"}));

    near(D::t).choose("Last Frontmost App");
    near(D::t).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::t)), (Strings{"Leave Empty", "Choose File…", "Choose Folder…",
                                           "*Last Frontmost App", "", "editor", "Viewer"}));
    EXPECT_EQ(bookmark(2), nullptr) << "the file's bookmark goes with its item";
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::t),
              (Action{"", ActionType::lastApp}));
}

TEST_F(AppButtonTest, ChoosingTheDashEmptiesThePositionAndForgetsItsFile) {
    near(D::l).chooseFile("/docs/Plan");
    EXPECT_EQ(iconsOf(near(D::l).image), (Strings{"/docs/Plan"}));
    EXPECT_EQ(near(D::l).description, "Plan");
    near(D::l).choose("Leave Empty");

    EXPECT_FALSE(context().reticleSpecModel().mainSpec().actionAt(D::l));
    EXPECT_EQ(iconsOf(near(D::l).image), (Strings{"list-add"}));
    EXPECT_EQ(near(D::l).description, "Empty");
    EXPECT_EQ(bookmark(4), nullptr);
    // The menu used for the choice popped up while Plan was selected, so its first item has no
    // check. Only the click below shows the new state.
    EXPECT_EQ(menuOf(near(D::l)).front(), "Leave Empty");
    near(D::l).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::l)).front(), "*Leave Empty");
    // One notification for choosing the file and one for emptying the position.
    EXPECT_EQ(posted, (Strings{"appsUpdated", "appsUpdated"}));
}

TEST_F(AppButtonTest, FilesAreBookmarkedUnderTheTagNearAndTheTagPlusTenFar) {
    // All sixteen files are chosen before any bookmark is read, so a near and a far button sharing
    // a key would show up as an overwritten path.
    for (const D d : outerDirectionals) {
        near(d).chooseFile("/near/" + std::string(nameOf(d)));
        far(d).chooseFile("/far/" + std::string(nameOf(d)));
    }
    for (int tag = 1; tag <= 8; ++tag) {
        // The enum value is the tag itself: t, for example, has the value 2, so its files are
        // stored under bookmark-2 and bookmark-12.
        const std::string name = nameOf(static_cast<D>(tag));
        EXPECT_EQ(bookmark(tag), (nlohmann::json{{"path", "/near/" + name}}));
        EXPECT_EQ(bookmark(tag + 10), (nlohmann::json{{"path", "/far/" + name}}));
    }
}

TEST_F(AppButtonTest, ClearingAFarPositionLeavesTheNearOneAlone) {
    far(D::t).choose("editor");
    far(D::t).choose("Leave Empty");
    EXPECT_FALSE(context().reticleSpecModel().farSpec().actionAt(D::t));
    // The near cell still holds the viewer seeded in SetUp; the two notifications below come from
    // the two far choices.
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::t),
              (Action{"viewer", ActionType::app}));
    EXPECT_EQ(posted, (Strings{"appsUpdated", "appsUpdated"}));
    EXPECT_EQ(iconsOf(near(D::t).image), (Strings{appFile("viewer")}));
}

TEST_F(AppButtonTest, AnApplicationTheCatalogueLacksIsCheckedAtIndexOne) {
    installApp("sketch", "Sketch", false);
    seedCells("farReticleSpec", {{"id", 1}, {"b", appCell("sketch")}});
    far(D::b).delegate->clicked();
    EXPECT_EQ(menuOf(far(D::b)),
              (Strings{"Leave Empty", "*Sketch", "Choose File…", "Choose Folder…",
                       "Last Frontmost App", "", "editor", "Viewer"}));
    EXPECT_EQ(far(D::b).description, "Sketch");

    // Once a catalogued application is chosen, its own item carries the check and the extra Sketch
    // item at index 1 disappears.
    far(D::b).choose("Viewer");
    far(D::b).delegate->clicked();
    EXPECT_EQ(menuOf(far(D::b)), (Strings{"Leave Empty", "Choose File…", "Choose Folder…",
                                          "Last Frontmost App", "", "editor", "*Viewer"}));
}

TEST_F(AppButtonTest, ARunningAppActionKeepsThePicture) {
    const auto sets = near(D::t).imageSets;
    // Only the image stays untouched: the selected action and the description still follow the new
    // action.
    button(D::t).showAction(Action{"editor", ActionType::runningApp});
    EXPECT_EQ(near(D::t).imageSets, sets);
    EXPECT_EQ(button(D::t).selectedAction(), (Action{"editor", ActionType::runningApp}));
    EXPECT_EQ(near(D::t).description, "editor");
}

TEST_F(AppButtonTest, OnlyASingleApplicationFileIsTakenByADrop) {
    const std::string extension = context().platform().conventions.applicationExtension;
    std::string capitals = extension;
    for (char& c : capitals) {
        // The cast to unsigned char is needed because std::toupper is undefined for a negative
        // char value.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string foo = "/dl/Foo." + extension;
    const std::string bar = "/dl/Bar." + extension;
    const std::string anonymous = "/dl/Anon." + extension;
    const std::string shouting = "/dl/Caps." + capitals;
    fakes.workspace.applicationFiles[foo] = {"foo", "Foo." + extension};
    fakes.workspace.applicationFiles[bar] = {"bar", "Bar"};
    fakes.workspace.applicationFiles[anonymous] = {"", "Anon"};
    fakes.workspace.applicationFiles[shouting] = {"caps", "Caps"};
    struct Case {
        const char* what;
        Strings files;
        bool prepared;
    };
    // Preparing a drop looks at the number of files and at the extension, compared with its case.
    // The id matters only when the drop is performed, so the entry without one passes the first
    // step and fails the second.
    const Case cases[] = {
        {"two applications", {foo, bar}, false},
        {"an extension in capitals", {shouting}, false},
        {"no application file", {"/docs/Plan"}, false},
        {"an entry without an ID", {anonymous}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(near(D::b).delegate->dragEntered(), DragOperation::generic);
        EXPECT_TRUE(near(D::b).receivingDrag);
        EXPECT_EQ(near(D::b).delegate->prepareForDrop(dragged(c.files)), c.prepared);
        // The highlight ends with the preparation, whether the drop was accepted or not.
        EXPECT_FALSE(near(D::b).receivingDrag);
        if (c.prepared) {
            EXPECT_FALSE(near(D::b).delegate->performDrop(dragged(c.files)));
        }
    }
    EXPECT_TRUE(posted.empty());

    // The menu is opened before the drop, so the later opening has to show a changed menu and not
    // merely a first one.
    near(D::b).delegate->clicked();
    ASSERT_TRUE(near(D::b).delegate->prepareForDrop(dragged({foo})));
    ASSERT_TRUE(near(D::b).delegate->performDrop(dragged({foo})));
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::b),
              (Action{"foo", ActionType::app}));
    // The workspace reports the name with its extension; the button shows it without.
    EXPECT_EQ(near(D::b).description, "Foo");
    EXPECT_EQ(iconsOf(near(D::b).image), (Strings{foo}))
        << "an application not installed shows its file's icon";
    near(D::b).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::b))[1], "*Foo") << "the catalogue lacks it";
}

TEST_F(AppButtonTest, EachOpeningListsTheCatalogueAsItIsThen) {
    near(D::l).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::l)), (Strings{"*Leave Empty", "Choose File…", "Choose Folder…",
                                           "Last Frontmost App", "", "editor", "Viewer"}));
    installApp("sketch", "Sketch", true);
    // Only the catalogue forgets the editor; the workspace still has it installed.
    std::erase_if(fakes.catalogue.apps,
                  [](const InstalledApp& app) { return app.name == "editor"; });
    fakes.catalogue.reportChange();
    // Reporting a change is not enough for the new list to be there at once: the fake clock is
    // moved on by the minimum interval between scans before the menu is opened again.
    fakes.queue.advance(InstalledApps::minimumScanInterval);

    near(D::l).delegate->clicked();
    EXPECT_EQ(menuOf(near(D::l)), (Strings{"*Leave Empty", "Choose File…", "Choose Folder…",
                                           "Last Frontmost App", "", "Sketch", "Viewer"}));
}

TEST_F(AppButtonTest, FilesAndFoldersAreEachAskedForInTheirOwnMode) {
    struct Case {
        const char* title;
        FileDialogMode mode;
        const char* path;
    };
    const Case cases[] = {
        {"Choose File…", FileDialogMode::file, "/docs/Plan.txt"},
        {"Choose Folder…", FileDialogMode::folder, "/docs/Empty folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Choosing the item only brings up the dialog. The path arrives separately through
        // fileChoice, and only then do the model and the bookmark change.
        near(D::tl).choose(c.title);
        EXPECT_EQ(near(D::tl).fileDialogMode, c.mode);
        near(D::tl).fileChoice(c.path);
        EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::tl),
                  (Action{c.path, ActionType::file}));
        // Both cases use the same button, so the folder's bookmark replaces the file's under tag
        // 1.
        EXPECT_EQ(bookmark(1), (nlohmann::json{{"path", c.path}}));
    }
}

// A reticle drop on the far r cell, with r's button menu opened before.
TEST_F(AppButtonTest, AReticleDropShowsOnItsButton) {
    installApp("sketch", "Sketch", false);
    far(D::r).delegate->clicked();
    const auto reticle = context().makeReticleManager();
    reticle->showReticle(0);
    // With the far ring showing, the reticle assigns a drop to the far set.
    static_cast<ReticleSelectionDelegate&>(*reticle).showFarRing(true);
    // This drop target belongs to the reticle's view, not to the preferences window. No button is
    // called here, so the far r button has to learn of its new action from the change itself.
    fakes.view.dropTarget->performDrop(D::r, dragged({appFile("sketch")}));

    EXPECT_EQ(button(D::r, true).selectedAction(), (Action{"sketch", ActionType::app}));
    EXPECT_EQ(iconsOf(far(D::r).image), (Strings{appFile("sketch")}));
    far(D::r).delegate->clicked();
    EXPECT_EQ(menuOf(far(D::r)),
              (Strings{"Leave Empty", "*Sketch", "Choose File…", "Choose Folder…",
                       "Last Frontmost App", "", "editor", "Viewer"}));
    EXPECT_EQ(button(D::r).selectedAction(), std::nullopt) << "the near button stays";

    // Now an application the catalogue lists: its own item is checked.
    fakes.view.dropTarget->performDrop(D::r, dragged({appFile("editor")}));
    // The Sketch item added for the first drop must be gone, since the position no longer holds
    // it.
    far(D::r).delegate->clicked();
    EXPECT_EQ(menuOf(far(D::r)), (Strings{"Leave Empty", "Choose File…", "Choose Folder…",
                                          "Last Frontmost App", "", "*editor", "Viewer"}));
}

}  // namespace
}  // namespace waypointer
