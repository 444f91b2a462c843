#include "shell/AppDelegate.hpp"

#include <limits>

#include "reticle/ReticleManager.hpp"
#include "support/ContextFixture.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

class AppDelegateTest : public ContextFixture {
protected:
    AppDelegate& delegate() {
        if (!delegate_) {
            delegate_ = context().makeAppDelegate();
        }
        return *delegate_;
    }

    void launch() {
        delegate().finishLaunching();
        fakes.queue.runPending();
    }

    ReticleManager& reticle() { return delegate().mouseGestureManager()->reticleManager(); }

    std::unique_ptr<AppDelegate> delegate_;
};

TEST_F(AppDelegateTest, AFirstLaunchSetsTheModifiersAndDisplayDistanceAndRecordsTheVersion) {
    for (const nlohmann::json& lastVersion : {nlohmann::json(nullptr), nlohmann::json("abc"),
                                              nlohmann::json(""), nlohmann::json("+-3")}) {
        testing::FakePlatform fresh;
        AppContext context(fresh.platform());
        if (!lastVersion.is_null()) {
            fresh.store.seed("lastVersion", lastVersion);
        }
        context.makeAppDelegate()->finishLaunching();
        EXPECT_EQ(fresh.store.objectForKey("reticleFlags"), 0x180000) << lastVersion;
        EXPECT_EQ(fresh.store.objectForKey("reticleDisplayMinDist"), 5.0) << lastVersion;
        EXPECT_EQ(fresh.store.objectForKey("lastVersion"), "30") << lastVersion;
    }
}

TEST_F(AppDelegateTest, ALaterLaunchKeepsTheUsersValues) {
    fakes.store.seed("lastVersion", "+27");
    fakes.store.seed("reticleFlags", 0x40000);
    launch();
    EXPECT_EQ(fakes.store.objectForKey("reticleFlags"), 0x40000);
    EXPECT_EQ(fakes.store.objectForKey("reticleDisplayMinDist"), std::nullopt);
    EXPECT_EQ(fakes.store.objectForKey("lastVersion"), "30");
}

TEST_F(AppDelegateTest, LaunchingWarmsThePicturesOfEveryConfiguredCell) {
    withReticleWindow = false;  // no panel yet to draw anything itself
    seedCells("mainReticleSpec", {{"id", 0}, {"t", {{"stringValue", "/docs/a.txt"}, {"type", 1}}}});
    seedCells("farReticleSpec", {{"id", 1}, {"b", {{"stringValue", "/docs/b.txt"}, {"type", 1}}}});
    delegate().finishLaunching();
    EXPECT_TRUE(fakes.workspace.iconRequests.empty());

    fakes.queue.runPending();
    EXPECT_EQ(fakes.workspace.iconRequests,
              (std::vector<std::string>{"/docs/a.txt", "/docs/b.txt"}));
}

TEST_F(AppDelegateTest, LaunchingRestoresTheBookmarksOfTheCellButtons) {
    for (const int identifier : {0, 20, 21}) {
        const std::string path = "/docs/" + std::to_string(identifier);
        fakes.store.seed("bookmark-" + std::to_string(identifier), {{"path", path}});
        fakes.bookmarks.resolvable.insert(path);
    }
    launch();
    EXPECT_EQ(fakes.bookmarks.started, (std::vector<std::string>{"/docs/0", "/docs/20"}));
}

TEST_F(AppDelegateTest, ShowAndCloseRequestsSummonAndPerformInOrder) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    fakes.pointer.location = {500, 500};
    launch();

    delegate().handleURLs({"waypointer://show?appearDist=0"});
    EXPECT_TRUE(reticle().reticleDisplayed());
    fakes.pointer.location = {800, 500};
    fakes.events.send(Event{EventType::mouseMoved, 0, 0});
    delegate().handleURLs({"waypointer://close"});
    fakes.queue.runPending();

    EXPECT_FALSE(reticle().reticleDisplayed());
    EXPECT_EQ(launched().size(), 1u);
}

TEST_F(AppDelegateTest, CloseWithExecutingFalseClosesWithoutPerforming) {
    install("right");
    seedCells("mainReticleSpec", {{"id", 0}, {"r", appCell("right")}});
    launch();
    delegate().handleURLs({"waypointer://show?appearDist=0"});
    fakes.pointer.location = {800, 500};
    fakes.events.send(Event{EventType::mouseMoved, 0, 0});
    delegate().handleURLs({"waypointer://close?executing=false"});
    fakes.queue.runPending();
    EXPECT_FALSE(reticle().reticleDisplayed());
    EXPECT_TRUE(launched().empty());
}

struct UrlCase {
    const char* url;
    bool summons;
    std::optional<float> minDist;
};

TEST_F(AppDelegateTest, ShowRequestsReadTheirDistanceStrictly) {
    fakes.store.seed("lastVersion", "1");
    fakes.store.seed("reticleDisplayMinDist", 5.0);
    launch();
    const UrlCase cases[] = {
        {"waypointer://show", true, 5.0f},
        {"waypointer://show?appearDist=40", true, 40.0f},
        {"waypointer://show?appearDist=abc", true, 5.0f},
        {"waypointer://show?appearDist=%2040", true, 5.0f},  // leading white space
        {"waypointer://show?appearDist=40px", true, 5.0f},
        {"waypointer://show?appearDist", true, 5.0f},
        {"waypointer://show?appearDist=+40", true, 40.0f},
        {"waypointer://show?appearDist=-40", true, 5.0f},
        {"waypointer://show?appearDist=nan", true, 5.0f},
        {"waypointer://show?appearDist=inf", true, 5.0f},
        {"waypointer://show?appearDist=1e99", true, 5.0f},  // beyond a float
        {"waypointer://show?appearDist=+-40", true, 5.0f},
        {"waypointer://show/", false, std::nullopt},  // a path
        {"waypointer://SHOW", false, std::nullopt},   // hosts are case-sensitive
        {"waypointer://open?appearDist=1", false, std::nullopt},
        {"waypointer:show", false, std::nullopt},
        {"not a url", false, std::nullopt},
    };
    for (const auto& c : cases) {
        delegate().handleURLs({c.url});
        EXPECT_EQ(reticle().cursorOrigin().has_value(), c.summons) << c.url;
        if (c.minDist) {
            EXPECT_EQ(reticle().minDist(), *c.minDist) << c.url;
        }
        delegate().handleURLs({"waypointer://close?executing=false"});
    }
}

// Whatever number is stored, reading and using it is well defined (a sanitizer run checks
// that), and a summoning still runs from start to end.
TEST_F(AppDelegateTest, ExtremeStoredNumbersStillLetASummoningRun) {
    const char* const numericKeys[] = {
        "safeAreaSize",         "reticleDisplayMinDist", "firstRingDist",    "outerSafeArea",
        "reticleMouseButton",   "reticleFlags",          "hoverMillis",      "folderLabel",
        "bookmarkLoadAttempts", "bookmarkRetryDelay",    "restToOneTouches", "triggerDistance",
        "restartOnWakeDelay",   "arrowKeysDisplays",
    };
    const nlohmann::json extremes[] = {std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::uint64_t>::max(), -1e308, 1e308};
    for (const auto& extreme : extremes) {
        testing::FakePlatform fresh;
        for (const char* key : numericKeys) {
            fresh.store.seed(key, extreme);
        }
        fresh.store.seed("lastVersion", "1");
        fresh.store.seed("mainReticleSpec", R"({"id":0,"r":{"stringValue":"right","type":0}})");
        fresh.workspace.installedApps["right"] = "/apps/right.desktop";
        AppContext context(fresh.platform());
        const auto launched = context.makeAppDelegate();
        launched->finishLaunching();

        fresh.pointer.location = {500, 500};
        for (const EventType type : {EventType::otherMouseDown, EventType::otherMouseUp}) {
            fresh.events.send(Event{type, 0, 2});
        }
        launched->handleURLs({"waypointer://show?appearDist=0"});
        for (const double x : {600.0, 601.0}) {
            fresh.pointer.location = {x, 500};
            fresh.events.send(Event{EventType::mouseMoved, 0, 0});
            fresh.events.send(Event{EventType::otherMouseDragged, 0, 2});
        }
        fresh.queue.advance(60);
        launched->handleURLs({"waypointer://close"});
        fresh.queue.advance(60);
        EXPECT_FALSE(fresh.window.visible) << extreme;
        EXPECT_FALSE(launched->mouseGestureManager()->reticleManager().cursorOrigin()) << extreme;
    }
}

TEST_F(AppDelegateTest, RequestsBeforeLaunchingFinishedAreAppliedAfterwards) {
    delegate().handleURLs({"waypointer://show?appearDist=0"});
    launch();
    EXPECT_TRUE(reticle().reticleDisplayed());
}

}  // namespace
}  // namespace waypointer
