#include "reticle/ReticleManager.hpp"

#include "reticle/ReticleManagerDelegate.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

// An offset from the anchor, with dx positive to the right and dy positive upwards, and the cell
// it should pick.
struct AngleCase {
    double dx;
    double dy;
    Directional expected;
};

class DirectionalForOffset : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DirectionalForOffset, PicksTheCellByAngle) {
    const auto& c = GetParam();
    EXPECT_EQ(ReticleManager::directionalForOffset(c.dx, c.dy), c.expected)
        << "offset " << c.dx << ", " << c.dy;
}

// The angle above or below the horizontal picks the cell and the signs pick the side: up to 30
// degrees is left or right, up to 60 a corner, beyond that top or bottom. For (100, 58) the
// arctangent of 0.58 is 30.1 degrees, hence the top right. The last case stays 1e-12 under the
// tangent of 60 degrees so that rounding cannot tip it into the top cell.
INSTANTIATE_TEST_SUITE_P(
    Angles, DirectionalForOffset,
    ::testing::Values(AngleCase{100, 57, Directional::r},    // 29.7 degrees
                      AngleCase{100, 58, Directional::tr},   // 30.1
                      AngleCase{100, 170, Directional::tr},  // 59.5
                      AngleCase{100, 175, Directional::t},   // 60.3
                      AngleCase{-100, 58, Directional::tl}, AngleCase{100, -58, Directional::br},
                      AngleCase{-100, -170, Directional::bl}, AngleCase{0, 40, Directional::t},
                      AngleCase{0, -40, Directional::b}, AngleCase{-40, -40, Directional::bl},
                      AngleCase{-40, 40, Directional::tl}, AngleCase{40, -40, Directional::br},
                      AngleCase{-100, 0, Directional::l},
                      // Exactly 30 degrees counts as horizontal, exactly 60 as diagonal.
                      AngleCase{1, std::tan(M_PI / 6), Directional::r},
                      AngleCase{1, std::tan(M_PI / 3) - 1e-12, Directional::tr}));

class RecordingDelegate : public ReticleManagerDelegate {
public:
    // Counts rather than sets a flag, so a test can tell one report from two.
    void reticleClosed() override { ++closes; }
    int closes = 0;
};

// The pointer starts at (500, 500); the window is 286 points wide, so offsets beyond 143
// points leave it, and offsets onto empty cells never hit a picture.
class ReticleManagerTest : public ContextFixture {
protected:
    // Built on the first call, so settings and cells must be seeded before a test first summons or
    // asks for the manager.
    ReticleManager& manager() {
        if (!manager_) {
            manager_ = context().makeReticleManager();
            manager_->setDelegate(&delegate);
        }
        return *manager_;
    }

    // Without a distance the stored reticleDisplayMinDist applies; a distance of 0 shows the panel
    // at once. The pointer is put back at (500, 500) each time, so a second summoning starts from
    // the same anchor.
    void summon(std::optional<float> distance = std::nullopt) {
        fakes.pointer.location = {500, 500};
        manager().showReticle(distance);
    }

    // Offsets count from the summoning point, not from the last position: moveBy(25, 0) followed
    // by moveBy(10, 0) ends at (510, 500). The fake's location and the reported event must agree,
    // as the manager may use either.
    bool moveBy(double dx, double dy) {
        fakes.pointer.location = {500 + dx, 500 + dy};
        return manager().pointerMoved(500 + dx, 500 + dy);
    }

    // Runs the queued work that is due, so a test can look at launches straight afterwards. The
    // clock does not advance, so the delayed close of a fading window stays pending.
    void close(bool perform = true) {
        manager().closeReticle(perform);
        fakes.queue.runPending();
    }

    // Declared before manager_, so it is destroyed after the manager that was given its address.
    RecordingDelegate delegate;
    std::unique_ptr<ReticleManager> manager_;
};

TEST_F(ReticleManagerTest, TheSafeAreaEndsExactlyAtItsSize) {
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    summon(0);

    moveBy(24.9, 0);
    EXPECT_EQ(manager().directional(), std::nullopt);
    // An offset equal to the size, 25 points, already lies outside the area; 24.9 does not.
    moveBy(25, 0);
    EXPECT_EQ(manager().directional(), Directional::r);
    moveBy(10, 0);
    EXPECT_EQ(manager().directional(), std::nullopt);
}

TEST_F(ReticleManagerTest, TheFarRingStartsBeyondItsDistanceAndOnlyWithAFarSet) {
    seedCells("farReticleSpec", {{"id", 1}, {"b", appCell("far")}});
    summon(0);

    // A distance of exactly 200 still belongs to the main ring.
    moveBy(0, -200);
    EXPECT_FALSE(manager().far());
    moveBy(0, -201);
    EXPECT_TRUE(manager().far());
    // Coming back nearer than the first ring keeps the far ring while outside the safe area.
    moveBy(0, -100);
    EXPECT_TRUE(manager().far());
    EXPECT_EQ(manager().directional(), Directional::b);
}

TEST_F(ReticleManagerTest, AFarSetWithOnlyACentreCellNeverShowsTheFarRing) {
    // The centre cell does not count towards a far set, so even 900 points out, well past the
    // ring's 200, the main ring stays.
    seedCells("farReticleSpec", {{"id", 1}, {"c", appCell("far")}});
    summon(0);
    moveBy(0, -900);
    EXPECT_FALSE(manager().far());
}

TEST_F(ReticleManagerTest, TheOuterLimitCancelsUntilThePointerComesBack) {
    fakes.store.seed("outerSafeArea", 300);
    summon(0);

    moveBy(299, 0);
    EXPECT_EQ(manager().directional(), Directional::r);
    moveBy(301, 0);
    EXPECT_EQ(manager().directional(), std::nullopt);
    // The limit clears the selection but does not end the summoning: back at 299 the right cell is
    // selected again.
    moveBy(299, 0);
    EXPECT_EQ(manager().directional(), Directional::r);
}

TEST_F(ReticleManagerTest, AnEmptyFarCellPerformsTheMainCellBeneathIt) {
    install("main-b");
    install("far-t");
    seedCells("mainReticleSpec", {{"id", 0}, {"b", appCell("main-b")}});
    seedCells("farReticleSpec", {{"id", 1}, {"t", appCell("far-t")}});
    summon(0);

    // Down 250 points is past the far ring's 200, and the far set holds only a top cell, so the
    // bottom cell has to come from the main set.
    moveBy(0, -250);
    ASSERT_TRUE(manager().far());
    close();

    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/main-b.desktop"});
    EXPECT_EQ(delegate.closes, 1);
}

TEST_F(ReticleManagerTest, ReturningToTheCentreFromTheFarRingShowsTheMainSetAndSelectsNothing) {
    install("far-b");
    seedCells("farReticleSpec", {{"id", 1}, {"b", appCell("far-b")}});
    summon(0);
    moveBy(0, -250);
    ASSERT_TRUE(manager().far());

    // Ten points is within the safe area, which drops both the far ring and the selection. The far
    // ring would otherwise persist on the way in.
    moveBy(0, -10);
    EXPECT_FALSE(manager().far());
    EXPECT_EQ(manager().directional(), std::nullopt);
    close();
    EXPECT_TRUE(launched().empty());
}

TEST_F(ReticleManagerTest, TheWindowAppearsOnceThePointerPassesTheDisplayDistance) {
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    summon();
    EXPECT_FALSE(fakes.window.visible);
    // The distance must be exceeded, not just reached: 5 points keep the window hidden and 6 show
    // it.
    EXPECT_FALSE(moveBy(5, 0));
    EXPECT_TRUE(moveBy(6, 0));
    EXPECT_TRUE(fakes.window.visible);
    // Centred on the pointer where the summoning began.
    EXPECT_EQ(fakes.window.origin, (Point{357, 357}));
}

// One monitor layout and the panel origin it should lead to. Origins are lower-left corners, since
// y grows upwards, and a monitor's Rect is its origin followed by its size.
struct MonitorCase {
    const char* name;
    std::vector<Rect> screens;
    Point pointer;
    Point expectedOrigin;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const MonitorCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelOnTheMonitor : public ContextFixture,
                          public ::testing::WithParamInterface<MonitorCase> {};

// The panel lies wholly on the monitor that holds the pointer; off-centre, the anchor and the
// pointer move to its centre. The panel is 286 points wide.
TEST_P(PanelOnTheMonitor, StaysWhole) {
    const MonitorCase& c = GetParam();
    fakes.pointer.screens = c.screens;
    fakes.pointer.location = c.pointer;
    const auto manager = context().makeReticleManager();

    // A distance of 0 places and shows the panel without any pointer move, so the position under
    // test comes from the summoning alone.
    manager->showReticle(0);

    EXPECT_EQ(fakes.window.origin, c.expectedOrigin);
    const Point centre{c.expectedOrigin.x + 143, c.expectedOrigin.y + 143};
    EXPECT_EQ(manager->cursorOrigin(), centre);
    EXPECT_EQ(fakes.pointer.location, centre);
    EXPECT_EQ(fakes.pointer.warps.empty(), centre == c.pointer) << "warped only when off-centre";
}

const Rect primary{{0, 0}, {1920, 1080}};

// Each origin is the pointer minus 143, pushed back inside the pointer's own monitor. At the top
// right, 1917 - 143 = 1774 is cut to 1920 - 286 = 1634, and 1077 - 143 = 934 to 1080 - 286 = 794.
// On the right monitor 1921 - 143 = 1778 would reach into the primary one, so x becomes 1920. On
// the tiny monitor the top edge wins over the bottom one: 200 - 286 = -86. The case names become
// part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PanelOnTheMonitor,
    ::testing::Values(
        MonitorCase{"centred", {primary}, {500, 500}, {357, 357}},
        MonitorCase{"bottomLeftCorner", {primary}, {3, 3}, {0, 0}},
        MonitorCase{"topRightCorner", {primary}, {1917, 1077}, {1634, 794}},
        MonitorCase{"topEdge", {primary}, {900, 1079}, {757, 794}},
        // A smaller monitor to the right: the panel stays off the one beside it.
        MonitorCase{"rightMonitorsLeftEdge",
                    {primary, {{1920, 0}, {1280, 1024}}},
                    {1921, 1000},
                    {1920, 738}},
        // A monitor above the primary one, and one left of it at negative coordinates.
        MonitorCase{"upperMonitorsBottomEdge",
                    {primary, {{0, 1080}, {1280, 1024}}},
                    {640, 1082},
                    {497, 1080}},
        MonitorCase{
            "leftMonitorsTopRight", {{{-1280, 0}, {1280, 1024}}, primary}, {-2, 1020}, {-286, 738}},
        // A monitor smaller than the panel keeps the panel's top-left corner on it.
        MonitorCase{"tinyMonitor", {{{0, 0}, {200, 200}}}, {100, 100}, {0, -86}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ReticleManagerTest, AtAnEdgeThePointerFollowsTheAnchorOnceThePanelShows) {
    install("top-left");
    seedCells("mainReticleSpec", {{"id", 0}, {"tl", appCell("top-left")}});
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    fakes.pointer.location = {3, 1077};  // the top-left corner of the 1920 x 1080 monitor
    manager().showReticle(std::nullopt);
    EXPECT_TRUE(fakes.pointer.warps.empty()) << "a summoning that never shows leaves it alone";

    // The move from (3, 1077) is (-4, 4), about 5.7 points long, which is enough to pass the
    // display distance of 5.
    fakes.pointer.location = {-1, 1081};  // the pointer cannot really go there; here it may
    manager().pointerMoved(-1, 1081);
    ASSERT_TRUE(manager().reticleDisplayed());
    // The panel's centre is (143, 937): the pointer keeps its offset of (-4, 4) from it.
    EXPECT_EQ(manager().cursorOrigin(), (Point{143, 937}));
    EXPECT_EQ(fakes.pointer.warps, std::vector<Point>{(Point{139, 941})});

    // Measured from the moved anchor this is (53 - 143, 1027 - 937) = (-90, 90), or 45 degrees up
    // to the left. Measured from the summoning point it would be (50, -50), the bottom right.
    fakes.pointer.location = {53, 1027};  // onto the top-left picture
    manager().pointerMoved(53, 1027);
    EXPECT_EQ(manager().directional(), Directional::tl);
    close();
    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/top-left.desktop"});
    // The pointer is moved once, as the panel appears; later moves and the close leave it where it
    // is.
    EXPECT_EQ(fakes.pointer.warps.size(), 1u);
}

// The pointer stops at the screen's edge, the device's motion goes on: that motion shows the
// panel on the screen, and from there the pointer reaches the corner cell.
TEST_F(ReticleManagerTest, AtACornerTheDevicesMotionShowsThePanelThePointerCannotMoveFor) {
    install("top-left");
    seedCells("mainReticleSpec", {{"id", 0}, {"tl", appCell("top-left")}});
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    fakes.pointer.location = {3, 1077};  // 3 points from the top-left corner
    manager().showReticle(std::nullopt);

    fakes.pointer.location = {0, 1080};
    EXPECT_FALSE(manager().pointerMoved(0, 1080, Offset{-3, 3}));
    EXPECT_TRUE(manager().pointerMoved(0, 1080, Offset{-1, 1}))
        << "stopped at the corner, the device has moved 5.7 points";
    EXPECT_EQ(fakes.window.origin, (Point{0, 794}));
    // The pointer keeps the device's offset of (-4, 4) from the panel's centre (143, 937).
    EXPECT_EQ(fakes.pointer.warps, std::vector<Point>{(Point{139, 941})});

    fakes.pointer.location = {109, 971};
    manager().pointerMoved(109, 971, Offset{-30, 30});
    EXPECT_EQ(manager().directional(), Directional::tl);
    close();
    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/top-left.desktop"});
}

TEST_F(ReticleManagerTest, OneFastMoveOntoACellShowsThePanelAndSelectsIt) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    summon();

    EXPECT_TRUE(moveBy(100, 0));  // straight onto the right cell's picture
    EXPECT_EQ(manager().directional(), Directional::r);
    // The first event has to show the panel and select by angle; the hit on the picture is checked
    // after one more event.
    moveBy(101, 0);
    EXPECT_EQ(manager().inButton(), Directional::r);
    close();
    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/right.desktop"});
}

TEST_F(ReticleManagerTest, ADisplayDistanceOfZeroShowsAtOnceForThatSummoningOnly) {
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    summon(0);
    EXPECT_TRUE(manager().reticleDisplayed());
    close();
    // The 0 passed to the summoning has gone with it and the stored 5 applies again, so the next
    // summoning stays hidden while the pointer rests.
    EXPECT_EQ(manager().minDist(), 5.0f);
    summon();
    EXPECT_FALSE(manager().reticleDisplayed());
}

// Selection is measured from where the window really is, when that is not where it was put.
TEST_F(ReticleManagerTest, AWindowThatLandsElsewhereIsWhereSelectionIsMeasuredFrom) {
    // The manager asks for (357, 357) but the window ends up 100 points further right, so the
    // anchor is 457 + 143 = 600.
    fakes.window.landsAt = Point{457, 357};
    summon(0);
    EXPECT_EQ(manager().cursorOrigin(), (Point{600, 500}));
}

TEST_F(ReticleManagerTest, ANegativeStoredDisplayDistanceShowsAtOnce) {
    fakes.store.seed("reticleDisplayMinDist", -5.0);
    // No pointer move follows: a negative distance acts like 0.
    summon();
    EXPECT_TRUE(manager().reticleDisplayed());
}

TEST_F(ReticleManagerTest, ClosingFadesOutAndASummoningDuringTheFadeKeepsTheWindow) {
    summon(0);
    close();
    EXPECT_EQ(fakes.window.alpha, 0.0);
    EXPECT_EQ(fakes.window.lastAnimationSeconds, 0.35);
    EXPECT_TRUE(fakes.window.visible);

    // The new summoning comes while the first close is still pending. Advancing a full second
    // afterwards shows that the old close was dropped; otherwise it would hide the window in use.
    fakes.queue.advance(0.1);
    summon(0);
    EXPECT_EQ(fakes.window.alpha, 1.0);
    fakes.queue.advance(1);
    EXPECT_TRUE(fakes.window.visible);

    close();
    // The window goes between 0.28 and 0.30 seconds after the close, a little before the 0.35
    // second animation would end.
    fakes.queue.advance(0.28);
    EXPECT_TRUE(fakes.window.visible);
    fakes.queue.advance(0.02);
    EXPECT_FALSE(fakes.window.visible);
}

TEST_F(ReticleManagerTest, WithoutFadingTheWindowClosesAtOnce) {
    fakes.store.seed("reticleFade", 2);
    summon(0);
    close();
    EXPECT_FALSE(fakes.window.visible);
    // With this setting the window closes directly, so no delayed close may remain in the queue.
    EXPECT_EQ(fakes.queue.pendingCount(), 0u);
}

// The delayed close calls back into the panel's controllers: it goes when they go.
TEST_F(ReticleManagerTest, AFadeStillRunningWhenTheManagerGoesIsCancelled) {
    summon(0);
    // Called directly instead of through close(), so that the count shows just what closing itself
    // has queued.
    manager().closeReticle(true);
    EXPECT_EQ(fakes.queue.pendingCount(), 1u);
    manager_.reset();
    EXPECT_EQ(fakes.queue.pendingCount(), 0u);
    fakes.queue.advance(1);
    EXPECT_TRUE(fakes.window.visible) << "nothing is left to close it";
}

TEST_F(ReticleManagerTest, AnAlertClosesTheReticleWithoutPerforming) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    summon(0);
    moveBy(300, 0);
    // A cell must be selected first, or the empty list of launches below would prove nothing.
    ASSERT_EQ(manager().directional(), Directional::r);

    // The manager is reached only through the context's notifications here; the test does not call
    // closeReticle itself.
    context().notifications().post(Notifications::alertWillDisplay);
    fakes.queue.runPending();

    EXPECT_FALSE(manager().reticleDisplayed());
    EXPECT_TRUE(launched().empty());
    EXPECT_EQ(delegate.closes, 1);
}

TEST_F(ReticleManagerTest, RestingOnACellPerformsItOnceAndKeepsTheLeftAppInTheCentre) {
    install("right");
    install("editor");
    fakes.store.seed("hoverMillis", 800);
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    fakes.workspace.frontmost = (RunningApplication{42, "editor", "Editor", "/apps/editor.desktop",
                                                    ActivationPolicy::regular});
    summon(0);

    moveBy(100, 0);  // onto the picture of the right cell
    ASSERT_EQ(manager().inButton(), Directional::r);
    // The hover time is 800 milliseconds: 0.79 seconds is just short of it and the further 0.02
    // makes 0.81.
    fakes.queue.advance(0.79);
    EXPECT_TRUE(launched().empty());
    fakes.queue.advance(0.02);
    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/right.desktop"});
    EXPECT_TRUE(manager().reticleDisplayed());
    // Performing the cell puts the application that was in front into the centre of the main set,
    // while the reticle stays open.
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(Directional::c),
              (Action{"editor", ActionType::app}));
    // The app left behind is shown as fully as any other cell, not as an empty one.
    EXPECT_TRUE(fakes.view.cell(Directional::c).image.has_value());
    EXPECT_EQ(fakes.view.cell(Directional::c).look, ContainerLook::plain);

    // Resting on must not start another hover on the same cell, however long the pointer stays.
    fakes.queue.advance(5);
    EXPECT_EQ(launched().size(), 1u);
    // Closes without performing, so what changes here is the centre cell being emptied and its
    // look going back.
    close(false);
    EXPECT_EQ(context().reticleSpecModel().mainSpec().actionAt(Directional::c), std::nullopt);
    EXPECT_FALSE(fakes.view.cell(Directional::c).image.has_value());
    EXPECT_EQ(fakes.view.cell(Directional::c).look, ContainerLook::nearlyHidden);
    // The centre is never saved.
    EXPECT_TRUE(fakes.store.writes.empty());
}

TEST_F(ReticleManagerTest, ReleasingOnTheCellTheHoverPerformedPerformsNothingMore) {
    install("right");
    install("top");
    fakes.store.seed("hoverMillis", 800);
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}, {"t", appCell("top")}});
    summon(0);
    moveBy(100, 0);
    fakes.queue.advance(1);
    ASSERT_EQ(launched(), std::vector<std::string>{"/apps/right.desktop"});
    close();
    EXPECT_EQ(launched().size(), 1u);

    // Chosen anew after the selection moved on, the cell is performed again.
    summon(0);
    moveBy(100, 0);
    fakes.queue.advance(1);
    // No queue time passes over the top cell, so its hover does not fall due. Leaving the right
    // cell is still enough to let a release perform it again.
    moveBy(0, 100);
    moveBy(100, 0);
    close();
    // One launch from the first summoning's hover, one from the second's and one from the release.
    EXPECT_EQ(launched(), std::vector<std::string>(3, "/apps/right.desktop"));
}

// A document opens by resting on it only when it is the front application's own file; folders
// and application files open whatever is in front.
TEST(ReticleManagerHover, RestingOnADocumentOpensItOnlyFromItsOwnApplication) {
    // frontPath is the path the workspace reports for the application in front. In the last case
    // it equals the cell's path, and that is what lets the document open.
    const struct {
        const char* name;
        std::string path;
        std::string frontPath;
        bool opened;
    } cases[] = {
        {"a folder", "/docs/Projects", "/apps/editor.desktop", true},
        {"an application file", "/apps/viewer.desktop", "/apps/editor.desktop", true},
        {"a document", "/docs/a.txt", "/apps/editor.desktop", false},
        {"the front application's own file", "/docs/a.txt", "/docs/a.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own fakes, context and manager. They are declared in this order
        // because destruction runs backwards: the manager goes before the context, and the context
        // before the fakes it uses.
        testing::FakePlatform fakes;
        fakes.store.seed("hoverMillis", 800);
        fakes.store.seed(
            "mainReticleSpec",
            nlohmann::json{{"id", 0}, {"r", {{"stringValue", c.path}, {"type", 1}}}}.dump());
        fakes.files.directories = {"/docs/Projects"};
        fakes.workspace.frontmost =
            RunningApplication{42, "editor", "Editor", c.frontPath, ActivationPolicy::regular};
        AppContext context(fakes.platform());
        const auto manager = context.makeReticleManager();
        fakes.pointer.location = {500, 500};
        manager->showReticle(0);
        manager->pointerMoved(600, 500);
        ASSERT_EQ(manager->inButton(), Directional::r);
        fakes.queue.advance(1);
        EXPECT_EQ(fakes.workspace.calls, c.opened ? std::vector<std::string>{"openPath " + c.path}
                                                  : std::vector<std::string>{});
    }
}

TEST_F(ReticleManagerTest, WithoutHoverRestingPerformsNothing) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    summon(0);
    moveBy(100, 0);
    // No hover time is stored, and even ten seconds on the picture start nothing.
    fakes.queue.advance(10);
    EXPECT_TRUE(launched().empty());
}

// Where the pointer is located only by the first pointer event over the summoning's surface,
// the summoning waits for it; the surface goes with the summoning.
TEST_F(ReticleManagerTest, ASummoningWaitsForThePointerToBeLocated) {
    fakes.pointer.locatesOnFirstEvent = true;
    fakes.pointer.location = {0, 0};  // nothing known yet
    manager().showReticle(0);
    // A second request while the first still waits must not start following the pointer again,
    // hence the single following below.
    manager().showReticle(0);
    EXPECT_EQ(fakes.pointer.followings, 1);
    EXPECT_TRUE(manager().isSummoning());
    EXPECT_FALSE(fakes.window.visible);
    EXPECT_EQ(manager().cursorOrigin(), std::nullopt);

    // The first event supplies the position and completes the summoning. The anchor is this point
    // and not the (0, 0) held before.
    fakes.pointer.pointerEntered({500, 500});
    EXPECT_TRUE(fakes.window.visible);
    EXPECT_EQ(fakes.window.origin, (Point{357, 357}));
    EXPECT_EQ(manager().cursorOrigin(), (Point{500, 500}));

    close();
    EXPECT_EQ(fakes.pointer.followingsEnded, 1);
    EXPECT_FALSE(manager().isSummoning());
}

TEST_F(ReticleManagerTest, ASummoningEndedBeforeThePointerIsLocatedLeavesNothingBehind) {
    fakes.pointer.locatesOnFirstEvent = true;
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    manager().showReticle(0);
    // Closing while still waiting has to stop the wait as well and still tell the delegate once.
    close();
    EXPECT_FALSE(fakes.pointer.isWaitingForPointer());
    EXPECT_EQ(delegate.closes, 1);

    // A late event must not bring the ended summoning back to life.
    fakes.pointer.pointerEntered({500, 500});
    EXPECT_FALSE(fakes.window.visible);
    EXPECT_FALSE(manager().isSummoning());
    EXPECT_TRUE(launched().empty());
}

// The surface that locates the pointer takes the keyboard, and the workspace may then report
// no application in front: the one in front as the summoning began is the one left behind.
TEST_F(ReticleManagerTest, TheFrontApplicationIsReadBeforeThePointerIsLocated) {
    install("editor");
    // With this setting, performing the cell of the application already in front hides it instead
    // of launching it.
    fakes.store.seed("hideFrontmost", true);
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("editor")}});
    const RunningApplication editor{42, "editor", "Editor", "/apps/editor.desktop",
                                    ActivationPolicy::regular};
    fakes.workspace.frontmost = editor;
    fakes.workspace.running = {editor};
    fakes.pointer.locatesOnFirstEvent = true;
    manager().showReticle(0);
    // Emptied after the summoning began but before the pointer is located. Were the front
    // application read at the later point, none would be found and the editor would not be hidden.
    fakes.workspace.frontmost.reset();
    fakes.pointer.pointerEntered({500, 500});

    moveBy(100, 0);
    close();
    EXPECT_EQ(fakes.workspace.calls,
              std::vector<std::string>{"hide " + testing::FakeWorkspace::describe(editor)});
}

TEST_F(ReticleManagerTest, WithoutAWindowClosingStillResetsAndTellsTheDelegate) {
    // Has to be set before the first use of manager(), since the manager is built there.
    withReticleWindow = false;
    summon(0);
    // With nothing to show, a move of 100 points reports false, although the display distance is
    // 0.
    EXPECT_FALSE(manager().pointerMoved(600, 500));
    close();
    EXPECT_EQ(delegate.closes, 1);
    EXPECT_EQ(manager().cursorOrigin(), std::nullopt);
}

struct ScreenChangeCase {
    const char* name;
    std::vector<Rect> before;
    Point summonedAt;
    std::vector<Rect> after;
    // Where the server leaves the pointer.
    Point pointerAfter;
};

void PrintTo(const ScreenChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenChangeWhileSummoned : public ContextFixture,
                                  public ::testing::WithParamInterface<ScreenChangeCase> {};

// The panel comes back whole on the monitor now under the pointer, nothing is selected, and
// the user's next small move selects nothing either: the server's move of the pointer is not
// the user's.
TEST_P(ScreenChangeWhileSummoned, PlacesThePanelAgainAndSelectsNothing) {
    const ScreenChangeCase& c = GetParam();
    install("left");
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"l", appCell("left")}, {"r", appCell("right")}});
    fakes.pointer.screens = c.before;
    fakes.pointer.location = c.summonedAt;
    const auto manager = context().makeReticleManager();
    manager->showReticle(0);
    const Point right{c.summonedAt.x + 40, c.summonedAt.y};
    fakes.pointer.location = right;
    manager->pointerMoved(right.x, right.y, Offset{40, 0});
    ASSERT_EQ(manager->directional(), Directional::r);

    fakes.pointer.changeScreens(c.after, c.pointerAfter);

    const Rect screen = fakes.pointer.screenFrame(c.pointerAfter);
    const Point origin = fakes.window.origin;
    EXPECT_TRUE(origin.x >= screen.minX() && origin.x + 286 <= screen.maxX() &&
                origin.y >= screen.minY() && origin.y + 286 <= screen.maxY())
        << "panel at " << origin.x << ", " << origin.y;
    EXPECT_EQ(manager->directional(), std::nullopt);
    const Point p = fakes.pointer.location;
    fakes.pointer.location = {p.x - 3, p.y};
    manager->pointerMoved(p.x - 3, p.y, Offset{-3, 0});
    EXPECT_EQ(manager->directional(), std::nullopt);
    manager->closeReticle(true);
    EXPECT_TRUE(launched().empty());
}

const Rect fullHd{{0, 0}, {1920, 1080}};

INSTANTIATE_TEST_SUITE_P(
    Changes, ScreenChangeWhileSummoned,
    ::testing::Values(
        ScreenChangeCase{"smallerMode", {fullHd}, {1500, 700}, {{{0, 0}, {800, 600}}}, {799, 599}},
        ScreenChangeCase{"monitorRemoved",
                         {fullHd, {{1920, 0}, {1280, 1024}}},
                         {2500, 500},
                         {fullHd},
                         {1919, 500}},
        ScreenChangeCase{
            "portraitToLandscape", {{{0, 0}, {1080, 1920}}}, {540, 1700}, {fullHd}, {540, 1079}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace waypointer
