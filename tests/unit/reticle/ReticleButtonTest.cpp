/*
 * Drops files, links and applications onto the cells of a displayed reticle and checks what each
 * drop does. The view's drop target is called as a drag would call it: dragEntered answers with
 * the feedback and tints a cell that accepts, dragExited undoes that, and performDrop acts and
 * answers with what was really done, which can differ from the feedback. Effects are read from the
 * fake workspace and alerts, from the reticle's specs and, for the folder cell, from real files in
 * a temporary folder.
 */
#include "reticle/ReticleButton.hpp"

#include <algorithm>
#include <any>

#include "apps/FrontmostAppDetection.hpp"
#include "model/AppUpdate.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"
#include "support/TemporaryFolder.hpp"
#include "testing/RecordingCanvas.hpp"

namespace waypointer {
namespace {

using D = Directional;
using testing::ContextFixture;

DragPasteboard filesDragged(std::vector<std::string> files, std::vector<std::string> urls = {}) {
    // Counted before the lists are moved into the pasteboard, as their sizes can't be relied on
    // afterwards. Two files and one link give 3.
    const std::size_t count = files.size() + urls.size();
    return DragPasteboard{count, std::move(files), std::move(urls)};
}

// The stored form of a cell that holds a path. Type 1 is read back as ActionType::file, whether
// the path is a folder, an application or a plain file.
nlohmann::json fileCell(const std::string& path) {
    return {{"stringValue", path}, {"type", 1}};
}

// Drops onto the cells of a displayed reticle whose t cell holds the mail app, l a folder,
// r an application given as a file, b a plain file, br a document package and tl the last app.
class ReticleButtonTest : public ContextFixture {
protected:
    // Applications, folders and cells are all in place before the manager is made and the reticle
    // shown. The bl cell is left out of the spec and serves as the empty one.
    void SetUp() override {
        install("mail");
        install("viewer");
        std::filesystem::create_directories(projects);
        // The document package is listed as a directory and as a package, so being a directory
        // alone can't be what makes a cell take files. The viewer is a package but not a
        // directory.
        fakes.files.directories = {projects, "/docs/Report.bundle"};
        fakes.files.packages = {"/apps/viewer.desktop", "/docs/Report.bundle"};
        // The dropped applications that the workspace can read. A path that isn't listed here,
        // such as /dl/broken.desktop, looks like an application by its name but yields none.
        fakes.workspace.applicationFiles["/dl/sketch.desktop"] = {"sketch", "Sketch"};
        fakes.workspace.applicationFiles["/dl/paint.desktop"] = {"paint", "Paint"};
        seedCells("mainReticleSpec", {{"id", 0},
                                      {"t", appCell("mail")},
                                      {"l", fileCell(projects)},
                                      {"r", fileCell("/apps/viewer.desktop")},
                                      {"b", fileCell("/docs/notes.txt")},
                                      {"br", fileCell("/docs/Report.bundle")},
                                      {"tl", {{"stringValue", ""}, {"type", 2}}}});
        manager_ = context().makeReticleManager();
        manager_->showReticle(0);
    }

    // Goes through the target that the fake view was given, so the calls take the same way as
    // those of a real drag. It must be set by then, as it is dereferenced unchecked.
    ReticleDropTarget& target() { return *fakes.view.dropTarget; }
    ReticleManager& manager() { return *manager_; }
    // The same manager as above, seen through the interface by which the selection is changed.
    ReticleSelectionDelegate& selection() { return *manager_; }

    // Whether the cell shows its picture darkened by the drag tint.
    bool tinted(D d) {
        // A cell without a picture counts as not tinted, which is what the empty cell's row in the
        // first test relies on.
        const auto& image = fakes.view.cell(d).image;
        if (!image) {
            return false;
        }
        // A picture is a drawing function, so the tint can be seen only by drawing it. The first
        // recorded call decides: it must be a tinted drawing in half-transparent black.
        testing::RecordingCanvas canvas;
        image->draw(canvas, {{0, 0}, image->size});
        return !canvas.calls.empty() && canvas.calls[0].operation == "drawTinted" &&
               canvas.calls[0].color == (Color{0, 0, 0, 0.5});
    }

    std::vector<std::string> posted;
    // Must stay above projects, whose initializer calls it: members are initialized in the order
    // of their declaration. The folder holds real files, because drops onto the l cell move them
    // on disk.
    testing::TemporaryFolder folder;
    const std::string projects = folder.path("Projects");
    std::unique_ptr<ReticleManager> manager_;
};

TEST_F(ReticleButtonTest, TheDragOperationTellsWhatADropOnTheCellWouldDo) {
    struct Case {
        D cell;
        DragOperation operation;
        // Stands for two things, the darkened picture and the manager's receiving state, as a cell
        // that refuses the drag must cause neither.
        bool tinted;
    };
    // A plain file and an empty cell both answer generic, so the tint is what tells them apart.
    const Case cases[] = {
        {D::t, DragOperation::link, true},       // an application opens the items
        {D::l, DragOperation::move, true},       // a folder takes the files
        {D::r, DragOperation::link, true},       // an application given as a file
        {D::b, DragOperation::generic, true},    // a plain file does nothing
        {D::bl, DragOperation::generic, false},  // an empty cell refuses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.cell));
        EXPECT_EQ(target().dragEntered(c.cell, filesDragged({"/docs/a.txt"})), c.operation);
        EXPECT_EQ(tinted(c.cell), c.tinted);
        EXPECT_EQ(manager().isReceivingDrag(), c.tinted);
        // Leaving resets the cell and the manager, so each row starts without a drag.
        target().dragExited(c.cell);
        EXPECT_FALSE(tinted(c.cell));
        EXPECT_FALSE(manager().isReceivingDrag());
    }
}

TEST_F(ReticleButtonTest, EnteringACellTakesTheSelectionAwayAndLeavingRestoresThePicture) {
    // The cell is selected and highlighted first, to show that the drag takes both away.
    selection().select(D::t);
    manager().viewController()->showHighlight(D::t);
    const int picturesBefore = fakes.view.cell(D::t).imageSets;

    target().dragEntered(D::t, filesDragged({"/docs/a.txt"}));
    // Entered twice without leaving. If the second entry saved the current picture as the
    // original, leaving would put the tinted one back.
    target().dragEntered(D::t, filesDragged({"/docs/a.txt"}));
    EXPECT_FALSE(manager().directional().has_value());
    EXPECT_FALSE(fakes.view.cell(D::t).highlight);
    EXPECT_TRUE(tinted(D::t));

    target().dragExited(D::t);
    EXPECT_FALSE(tinted(D::t))
        << "a second entry must not take the tinted picture for the real one";
    // More pictures set than before the drag, so the untinted picture was really put back and not
    // just reported as absent.
    EXPECT_GT(fakes.view.cell(D::t).imageSets, picturesBefore);
    EXPECT_TRUE(manager().viewController()->hasImage(D::t));
}

// The pointer's own events and the drag's may arrive in either order; while a drag is over a
// cell, none of them selects, so letting go of the keys after a drop performs nothing.
TEST_F(ReticleButtonTest, WhileADragIsOverACellThePointerSelectsNothing) {
    target().dragEntered(D::l, filesDragged({"/docs/a.txt"}));
    // The drag is still over l while the pointer is already on r. Selecting r here would open the
    // viewer when the reticle closes.
    manager().pointerMoved(500 + 90, 500);  // onto the r cell before the drag says so
    EXPECT_FALSE(manager().directional().has_value());
    EXPECT_FALSE(fakes.view.cell(D::r).highlight);

    target().dragExited(D::l);
    target().dragEntered(D::r, filesDragged({"/docs/a.txt"}));
    target().performDrop(D::r, filesDragged({"/docs/a.txt"}));
    // Closes the reticle in the way that performs the selected action. The single recorded call is
    // the drop's own, so no cell was still selected.
    manager().closeReticle(true);
    EXPECT_EQ(fakes.workspace.calls,
              (std::vector<std::string>{"openFiles /apps/viewer.desktop: /docs/a.txt"}));
}

TEST_F(ReticleButtonTest, ADroppedApplicationTakesTheCellOver) {
    // Declared before the observers that capture it by reference, so it is destroyed after them.
    std::vector<AppUpdate> updates;
    auto& center = context().notifications();
    const Subscription updateObserver =
        center.addObserver(Notifications::appUpdatedInReticle, [&](const Notification& n) {
            posted.push_back(n.name);
            // The cast throws unless the notification carries exactly an AppUpdate, so this fixes
            // the type of the payload as well.
            updates.push_back(std::any_cast<AppUpdate>(n.object));
        });
    const Subscription appsObserver = center.addObserver(
        Notifications::appsUpdated, [&](const Notification& n) { posted.push_back(n.name); });
    // Selected first, since after the takeover neither a selection nor a cell under the pointer
    // may remain: closing the reticle would otherwise start the application just dropped.
    selection().select(D::t);

    // A single application file answers copy, not the link that other files get on this same cell,
    // so the user can tell a replacement from opening.
    EXPECT_EQ(target().dragEntered(D::t, filesDragged({"/dl/sketch.desktop"})),
              DragOperation::copy);
    EXPECT_TRUE(target().prepareForDrop(D::t));
    EXPECT_EQ(target().performDrop(D::t, filesDragged({"/dl/sketch.desktop"})),
              DragOperation::copy);

    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::t),
              (Action{"sketch", ActionType::app}));
    // The order counts: the message about the one cell comes before the general one.
    EXPECT_EQ(posted, (std::vector<std::string>{"appUpdatedInReticle", "appsUpdated"}));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], (AppUpdate{Action{"sketch", ActionType::app}, D::t, false,
                                     InstalledApp{"Sketch", "sketch", "/dl/sketch.desktop"}}));
    EXPECT_FALSE(manager().directional().has_value());
    EXPECT_FALSE(manager().inButton().has_value());
    // The tint is gone although dragExited was never called, so the drop itself ends the drag.
    EXPECT_FALSE(tinted(D::t));
    // The new cell is written to the store too, so it isn't lost with the model.
    EXPECT_TRUE(fakes.store.objectForKey("mainReticleSpec").has_value());
    EXPECT_TRUE(fakes.workspace.calls.empty()) << "nothing is opened";
}

TEST_F(ReticleButtonTest, OnTheFarRingTheFarSetChanges) {
    // The ring on display when the drop happens decides which set is changed. The b cell of the
    // main set must keep its plain file.
    selection().showFarRing(true);
    EXPECT_EQ(target().performDrop(D::b, filesDragged({"/dl/sketch.desktop"})),
              DragOperation::copy);

    EXPECT_EQ(context().reticleSpecModel().farSpec().actionAt(D::b),
              (Action{"sketch", ActionType::app}));
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::b),
              (Action{"/docs/notes.txt", ActionType::file}));
}

TEST_F(ReticleButtonTest, WhenNoReplacementIsDueTheDroppedApplicationIsOpenedLikeAnyItem) {
    struct Case {
        const char* name;
        D cell;
        std::vector<std::string> files;
        bool replacingOff;
        // The answer while the drag is over the cell; done is the answer after the drop. They
        // differ in two rows: the centre promises link but does nothing, and the unreadable
        // application promises copy but is opened as a file.
        DragOperation feedback;
        std::vector<std::string> calls;
        DragOperation done;
    };
    const Case cases[] = {
        {"the centre cell",
         D::c,
         {"/dl/sketch.desktop"},
         false,
         DragOperation::link,
         {},
         DragOperation::none},
        {"replacing turned off",
         D::t,
         {"/dl/sketch.desktop"},
         true,
         DragOperation::link,
         {"openFiles /apps/mail.desktop: /dl/sketch.desktop"},
         DragOperation::link},
        {"two applications",
         D::t,
         {"/dl/sketch.desktop", "/dl/paint.desktop"},
         false,
         DragOperation::link,
         {"openFiles /apps/mail.desktop: /dl/sketch.desktop /dl/paint.desktop"},
         DragOperation::link},
        // Only dropping finds out that the workspace cannot read it.
        {"an application file the workspace cannot read",
         D::t,
         {"/dl/broken.desktop"},
         false,
         DragOperation::copy,
         {"openFiles /apps/mail.desktop: /dl/broken.desktop"},
         DragOperation::link},
    };
    manager().viewController()->setCentreImage(
        Image{{70, 70},
              [](Canvas& canvas, const Rect& rect) { canvas.drawIcon(IconRef{"centre"}, rect); }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.workspace.calls.clear();
        // Set anew in each round, because the setting would otherwise carry over. Undefined leaves
        // replacing on, as the copy feedback of the last row shows.
        context().defaults().dropInReticleReplaces().setValue(
            c.replacingOff ? OptionalBool::userDisabled : OptionalBool::undefined);

        EXPECT_EQ(target().dragEntered(c.cell, filesDragged(c.files)), c.feedback);
        target().dragExited(c.cell);
        // The drag has left the cell before the drop, so performDrop has to work out the result
        // from the pasteboard and can't lean on the earlier feedback.
        EXPECT_EQ(target().performDrop(c.cell, filesDragged(c.files)), c.done);
        EXPECT_EQ(fakes.workspace.calls, c.calls);
        // Looks at t in all rows, the centre's included: the mail app must keep its cell whatever
        // was dropped and wherever.
        EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(D::t),
                  (Action{"mail", ActionType::app}));
    }
}

TEST_F(ReticleButtonTest, ItemsDroppedOnAnApplicationOpenWithIt) {
    install("editor");
    // The editor is activated first and mail after it, so mail is in front and the tl cell, which
    // stands for the last app, means the editor.
    context().frontmostAppDetection().recordActivatedApp(RunningApplication{
        3, "editor", "Editor", "/apps/editor.desktop", ActivationPolicy::regular});
    context().frontmostAppDetection().recordActivatedApp(
        RunningApplication{4, "mail", "Mail", "/apps/mail.desktop", ActivationPolicy::regular});
    const auto both = filesDragged({"/docs/a.txt", "/docs/b.txt"}, {"https://example.org/"});
    struct Case {
        D cell;
        std::vector<std::string> calls;
    };
    // Files and links go to the application in two calls, files first, each with its whole list.
    // The three rows reach the application in different ways: by its identifier, as the last app
    // and by its path.
    const Case cases[] = {
        {D::t,
         {"openFiles /apps/mail.desktop: /docs/a.txt /docs/b.txt",
          "openURLs /apps/mail.desktop: https://example.org/"}},
        {D::tl,
         {"openFiles /apps/editor.desktop: /docs/a.txt /docs/b.txt",
          "openURLs /apps/editor.desktop: https://example.org/"}},
        {D::r,
         {"openFiles /apps/viewer.desktop: /docs/a.txt /docs/b.txt",
          "openURLs /apps/viewer.desktop: https://example.org/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.cell));
        fakes.workspace.calls.clear();
        EXPECT_EQ(target().performDrop(c.cell, both), DragOperation::link);
        EXPECT_EQ(fakes.workspace.calls, c.calls);
    }

    fakes.workspace.calls.clear();
    // With links alone there must be a single call, without an empty openFiles before it.
    EXPECT_EQ(target().performDrop(D::t, filesDragged({}, {"https://example.org/"})),
              DragOperation::link);
    EXPECT_EQ(fakes.workspace.calls,
              (std::vector<std::string>{"openURLs /apps/mail.desktop: https://example.org/"}))
        << "an empty list is not opened";
}

TEST_F(ReticleButtonTest, FilesDroppedOnAFolderMoveInWhileLinksStayBehind) {
    folder.write("Downloads/a.txt", "a");
    folder.write("Downloads/b.txt", "b");
    // The answer is copy even though both files are moved: one of the three items, the link, stays
    // with the source, which must not remove it.
    EXPECT_EQ(target().performDrop(D::l, filesDragged({folder.path("Downloads/a.txt"),
                                                       folder.path("Downloads/b.txt")},
                                                      {"https://example.org/"})),
              DragOperation::copy)
        << "the source keeps the link";

    EXPECT_EQ(folder.contents("Projects"),
              (testing::TemporaryFolder::Contents{{"a.txt", "a"}, {"b.txt", "b"}}));
    // Shows that the files were moved and not copied, whatever the returned operation says.
    EXPECT_TRUE(folder.contents("Downloads").empty());
    EXPECT_TRUE(fakes.workspace.calls.empty());
}

// The folder was removed or renamed since it was chosen for the cell: the drop says so.
TEST_F(ReticleButtonTest, ADropOntoAFolderThatIsGoneTellsTheUser) {
    folder.write("Downloads/a.txt", "a");
    // Taken away on disk and in the fake file system, while the cell still holds the path.
    std::filesystem::remove_all(projects);
    fakes.files.directories.erase(projects);

    EXPECT_EQ(target().performDrop(D::l, filesDragged({folder.path("Downloads/a.txt")}, {})),
              DragOperation::none);

    EXPECT_EQ(fakes.alerts.shown,
              (std::vector<testing::FakeUserAlerts::Alert>{
                  {"Nothing was moved into “Projects”",
                   "“Projects” can’t be found: it was moved, renamed or removed. Choose it again "
                   "for its cell in the preferences."}}));
    // A failed drop must leave the file where it was, as the answer none tells the source.
    EXPECT_EQ(folder.contents("Downloads"), (testing::TemporaryFolder::Contents{{"a.txt", "a"}}));
}

// The drag source removes its items when told they were moved: it hears "move" only when all
// of them are in the folder as the drop returns, and "copy" while any may still stay behind.
TEST_F(ReticleButtonTest, TheDragSourceHearsOnlyWhatTheDropOntoAFolderDid) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> urls;
        bool movesStillRunning;
        DragOperation done;
        // What the folder holds as the drop returns, leaving out the file "here" that the loop
        // adds for all rows. Inside this struct the name hides the fixture's path of the same
        // name.
        testing::TemporaryFolder::Contents projects;
    };
    // In the last row the name is appended to "Downloads/", which makes
    // Downloads/../Projects/here: another spelling of a file that already lies in the folder, so
    // nothing is moved.
    const Case cases[] = {
        {"every file moved", {"a", "b"}, {}, false, DragOperation::move, {{"a", "a"}, {"b", "b"}}},
        {"moves still running", {"a", "b"}, {}, true, DragOperation::copy, {}},
        {"one file waiting for an answer",
         {"a", "taken"},
         {},
         false,
         DragOperation::copy,
         {{"a", "a"}, {"taken", "old"}}},
        {"one file that cannot move", {"a", "stuck"}, {}, false, DragOperation::copy, {{"a", "a"}}},
        {"only a file that cannot move", {"stuck"}, {}, false, DragOperation::none, {}},
        {"a web link, which is never moved",
         {},
         {"https://example.org/"},
         false,
         DragOperation::none,
         {}},
        {"a file already in the folder", {"../Projects/here"}, {}, false, DragOperation::none, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are rebuilt for each row, since earlier rows have moved files between them.
        std::filesystem::remove_all(projects);
        std::filesystem::remove_all(folder.path("Downloads"));
        folder.write("Projects/here", "here");
        // Each file contains its own name, except that taken contains "new". The copy already in
        // the folder contains "old", so the expected "old" proves that it wasn't overwritten.
        for (const std::string name : {"a", "b", "stuck", "taken"}) {
            folder.write("Downloads/" + name, name == "taken" ? "new" : name);
        }
        if (std::find(c.files.begin(), c.files.end(), "taken") != c.files.end()) {
            folder.write("Projects/taken", "old");
        }
        fakes.fileManager.failingSources = {folder.path("Downloads/stuck")};
        // Held before the drop begins, so that performDrop returns with the moves still waiting
        // and has to answer copy.
        fakes.background.holding = c.movesStillRunning;
        std::vector<std::string> files;
        for (const auto& name : c.files) {
            files.push_back(folder.path("Downloads/" + name));
        }

        EXPECT_EQ(target().performDrop(D::l, filesDragged(files, c.urls)), c.done);

        auto expected = c.projects;
        expected.emplace("here", "here");
        // Compared before the held work is finished, which is why the row with running moves
        // expects nothing but "here".
        EXPECT_EQ(folder.contents("Projects"), expected);
        // Lets this row's remaining work run out before the next row rebuilds the folders, or late
        // moves would land among its files.
        fakes.background.finishAll();
        fakes.queue.runPending();
    }
}

TEST_F(ReticleButtonTest, DropsThatDoNothingSayNothingWasDone) {
    // The t cell still names the mail app, which can now no longer be found.
    fakes.workspace.installedApps.erase("mail");
    struct Case {
        const char* name;
        D cell;
        DragPasteboard pasteboard;
    };
    // The document package is a directory on disk, yet nothing may be moved into it: it counts as
    // a document, like the plain file.
    const Case cases[] = {
        {"no items", D::b, DragPasteboard{}},
        {"an empty cell", D::bl, filesDragged({"/docs/a.txt"})},
        {"a plain file", D::b, filesDragged({"/docs/a.txt"})},
        {"a document package", D::br, filesDragged({"/docs/a.txt"})},
        {"an application that is not installed", D::t, filesDragged({"/docs/a.txt"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(target().performDrop(c.cell, c.pasteboard), DragOperation::none);
    }
    // The calls are not cleared between the rows, so this one check covers them all.
    EXPECT_TRUE(fakes.workspace.calls.empty());
}

}  // namespace
}  // namespace waypointer
