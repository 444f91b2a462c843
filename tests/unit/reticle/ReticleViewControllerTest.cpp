/*
 * Checks what the view controller puts into the fake view: pictures, looks, running marks and
 * highlights for each kind of cell. The cells come from the seeded main and far sets, and the view
 * controller is reached through a ReticleManager, which owns the way in. Seeding has to come
 * first, because the cells are filled as the manager is built.
 */
#include "reticle/ReticleViewController.hpp"

#include "reticle/ReticleManager.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using D = Directional;
using testing::ContextFixture;

class ReticleViewControllerTest : public ContextFixture {
protected:
    ReticleManager& manager() {
        if (!manager_) {
            manager_ = context().makeReticleManager();
        }
        return *manager_;
    }
    const testing::FakeReticleView::Cell& cell(D d) { return fakes.view.cell(d); }

    std::unique_ptr<ReticleManager> manager_;
};

TEST_F(ReticleViewControllerTest, CellsShowTheirPicturesAndEmptyCellsAllButVanish) {
    install("mail");
    install("chat");
    seedCells("mainReticleSpec", {{"id", 0},
                                  {"t", appCell("mail")},
                                  {"r", {{"stringValue", "chat"}, {"type", 3}}},
                                  {"b", appCell("not-installed")}});
    // Building the manager is enough to fill the cells; no summoning is needed.
    manager();

    EXPECT_TRUE(cell(D::t).image.has_value());
    EXPECT_TRUE(cell(D::r).image.has_value()) << "a running-app cell shows its app's icon";
    EXPECT_FALSE(cell(D::b).image.has_value());
    EXPECT_EQ(cell(D::t).look, ContainerLook::plain);
    EXPECT_EQ(cell(D::l).look, ContainerLook::nearlyHidden);
    // A cell whose application cannot be found has no picture, so it looks the same as one with no
    // action.
    EXPECT_EQ(cell(D::b).look, ContainerLook::nearlyHidden);
}

TEST_F(ReticleViewControllerTest, TheFarRingFallsBackToTheMainSetCellByCell) {
    install("main-t");
    install("far-b");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("main-t")}});
    seedCells("farReticleSpec", {{"id", 1}, {"b", appCell("far-b")}});
    ReticleSelectionDelegate& selection = manager();
    // The manager is itself the selection delegate, so the ring can be switched without moving a
    // pointer.
    selection.showFarRing(true);

    auto* view = manager().viewController();
    // The far set has no top cell, so the main set's shows through.
    EXPECT_EQ(view->displayedAction(D::t), (Action{"main-t", ActionType::app}));
    EXPECT_EQ(view->displayedAction(D::b), (Action{"far-b", ActionType::app}));
    EXPECT_TRUE(cell(D::b).image.has_value());
}

TEST(ReticleViewController, RunningMarksShowOnlyWithTheBackground) {
    for (const bool background : {false, true}) {
        testing::FakePlatform fakes;
        fakes.workspace.installedApps["mail"] = "/apps/mail.desktop";
        fakes.store.seed("mainReticleSpec", R"({"id":0,"t":{"stringValue":"mail","type":0},)"
                                            R"("l":{"stringValue":"idle","type":0},)"
                                            R"("r":{"stringValue":"/apps/mail.desktop","type":1},)"
                                            R"("b":{"stringValue":"/docs/a.txt","type":1}})");
        fakes.store.seed("background", background ? 1 : 0);
        // One running application is matched in two ways: by its identifier for the top cell and
        // by its file path for the right one. The left cell's application is not running and the
        // bottom cell is a document, so neither gets a mark.
        fakes.workspace.running.push_back(
            RunningApplication{7, "mail", "Mail", "/apps/mail.desktop", ActivationPolicy::regular});
        AppContext context(fakes.platform());
        const auto manager = context.makeReticleManager();
        manager->showReticle(0);

        EXPECT_EQ(fakes.view.backgroundVisible, background);
        EXPECT_EQ(fakes.view.cell(D::t).runningMark, background);
        EXPECT_FALSE(fakes.view.cell(D::l).runningMark);
        EXPECT_EQ(fakes.view.cell(D::r).runningMark, background) << "its application file";
        EXPECT_FALSE(fakes.view.cell(D::b).runningMark);
        // With the background on, even a cell without a picture is drawn plainly.
        EXPECT_EQ(fakes.view.cell(D::l).look,
                  background ? ContainerLook::plain : ContainerLook::nearlyHidden);
    }
}

TEST_F(ReticleViewControllerTest, AHighlightShowsOnlyOnACellWithAPicture) {
    install("mail");
    seedCells("mainReticleSpec", {{"id", 0},
                                  {"t", appCell("mail")},
                                  {"b", appCell("gone")},
                                  {"l", {{"stringValue", "/docs/a.txt"}, {"type", 1}}}});
    auto* view = manager().viewController();
    view->showHighlight(D::l);
    EXPECT_EQ(cell(D::l).highlightRadius, 5) << "file cells have a smaller radius";
    view->showHighlight(D::t);
    EXPECT_TRUE(cell(D::t).highlight);
    EXPECT_EQ(cell(D::t).highlightRadius, 20);
    // The bottom cell has no picture and gets no highlight, yet the request still takes the
    // highlight off the top cell.
    view->showHighlight(D::b);
    EXPECT_FALSE(cell(D::t).highlight);
    EXPECT_FALSE(cell(D::b).highlight);
}

}  // namespace
}  // namespace waypointer
