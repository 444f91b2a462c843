/*
 * Checks how ReticleSpecModel loads its main and far sets from a preferences store, edits them,
 * and writes them back. A test seeds the in-memory store, starts a Run over it, and then compares
 * what the model reports with the JSON left in the store. The store, queue, conventions and log
 * belong to the fixture and outlive a Run, so seeding comes before start(), and a second start()
 * sees just what the first one saved.
 */
#include "model/ReticleSpecModel.hpp"

#include <gtest/gtest.h>

#include "testing/FakeConventions.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

// The main set expected whenever nothing usable is stored, given the ids in fakeConventions(). It
// has id 0 and fills only t, l, r and b; the corner cells and the centre are empty.
const char* const builtInMainText =
    R"({"id":0,"t":{"stringValue":"org.gnome.Nautilus","type":0},"l":{"stringValue":"org.gnome.Polari","type":0},"r":{"stringValue":"org.gnome.Evolution","type":0},"b":{"stringValue":"firefox-esr","type":0}})";

const Action lastApp{"", ActionType::lastApp};

class ReticleSpecModelTest : public ::testing::Test {
protected:
    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Conventions conventions = testing::fakeConventions();
    testing::FakeLog log;

    // A fresh run over the store as it is now.
    struct Run {
        // Must stay declared before model: members are constructed in declaration order, and
        // model's constructor is handed this object.
        Defaults defaults;
        ReticleSpecModel model;
        Run(testing::MemoryPreferencesStore& store, testing::FakeMainQueue& queue,
            const Conventions& conventions, Log& log)
            : defaults(store, queue), model(defaults, conventions, log) {}
    };
    // The returned Run is built directly in the caller's variable, without a move, so the defaults
    // passed to model is the same object that the test later reaches as run.defaults.
    Run start() { return Run(store, queue, conventions, log); }

    // A set is stored as a JSON string holding JSON text, so it is unwrapped in two steps: first
    // the string, then its parsed content. A key that was never written gives nullopt, while text
    // that does not parse throws and fails the test.
    std::optional<json> storedSet(const std::string& key) const {
        const auto text = store.objectForKey(key);
        return text ? std::optional<json>(json::parse(text->get<std::string>())) : std::nullopt;
    }
};

TEST_F(ReticleSpecModelTest, AnEmptyStoreGivesTheBuiltInSetsWithoutWriting) {
    auto run = start();
    EXPECT_EQ(run.model.mainSpec(), ReticleSpec::fromJsonText(builtInMainText));
    EXPECT_EQ(run.model.farSpec(), ReticleSpec(1));
    EXPECT_FALSE(run.model.anyFarSpecConfigured());
    EXPECT_FALSE(run.model.hasLastAppAction());
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(ReticleSpecModelTest, ABuiltInCellWithoutAnApplicationStaysEmpty) {
    // The built-in l cell takes its application from messagingAppId. With that id empty, l yields
    // no action and only t, r and b are left, hence the count of 3.
    conventions.messagingAppId = "";
    auto run = start();
    EXPECT_EQ(run.model.mainSpec().actionAt(Directional::l), std::nullopt);
    EXPECT_EQ(run.model.mainSpec().outerActions().size(), 3u);
}

TEST_F(ReticleSpecModelTest, StoredSetsAreLoadedAndOneWithoutAnIdGivesTheWholeBuiltInSet) {
    // The t cell is valid by itself, but the id is missing. The result is the plain built-in set,
    // not the built-in set with "a" put into t.
    store.seed("mainReticleSpec", R"({"t":{"stringValue":"a","type":0}})");
    store.seed("farReticleSpec", R"({"id":1,"c":{"stringValue":"x","type":0}})");
    auto run = start();
    EXPECT_EQ(run.model.mainSpec(), ReticleSpec::fromJsonText(builtInMainText));
    EXPECT_EQ(run.model.farSpec().actionAt(Directional::c), (Action{"x", ActionType::app}));
    // The centre alone does not make a far set.
    EXPECT_FALSE(run.model.anyFarSpecConfigured());
}

TEST_F(ReticleSpecModelTest, AnEditKeepsACellOfAnUnknownKindAndTheOtherCells) {
    // Type 4 in b is the unknown kind here; the other three cells have kinds the model can show.
    const auto stored = json::parse(R"({"id":0,
        "t":{"stringValue":"org.gnome.Evolution","type":0},
        "l":{"stringValue":"/home/u/Projects","type":1},
        "r":{"stringValue":"org.gnome.Polari","type":0},
        "b":{"type":4,"stringValue":"notes://today","extra":{"k":[1,"two"]}}})");
    for (const char* key : {"mainReticleSpec", "farReticleSpec"}) {
        SCOPED_TRACE(key);
        store.seed(key, stored.dump());
        auto run = start();
        const bool far = std::string(key) == "farReticleSpec";
        const auto& set = far ? run.model.farSpec() : run.model.mainSpec();
        // The b cell is kept but yields no action, so four stored cells count as three.
        EXPECT_EQ(set.outerActions().size(), 3u);
        EXPECT_EQ(run.model.displayedAction(Directional::b, false), std::nullopt);

        const Action files{"org.gnome.Nautilus", ActionType::app};
        far ? run.model.setFarAction(files, Directional::tr)
            : run.model.setMainAction(files, Directional::tr);
        // The expectation starts from the complete stored document, so the b cell must come back
        // with its nested extra intact. The id stays 0 under the far key too: an edit keeps the id
        // that was loaded.
        auto expected = stored;
        expected["tr"] = {{"stringValue", "org.gnome.Nautilus"}, {"type", 0}};
        EXPECT_EQ(storedSet(key), expected);
    }
    // A cell of an unknown kind is not a malformed one, so neither pass may log anything.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ReticleSpecModelTest, AMalformedStoredCellIsLeftOutWithOneLogLine) {
    store.seed("mainReticleSpec",
               R"({"id":0,"t":{"stringValue":"a","type":0},"b":{"stringValue":7,"type":0}})");
    // In b the stringValue is the number 7, which makes that cell malformed; t beside it still
    // loads.
    auto run = start();
    EXPECT_EQ(run.model.mainSpec().outerActions(), (std::vector<Action>{{"a", ActionType::app}}));
    ASSERT_EQ(log.lines.size(), 1u);
    // The log line has to name both the setting and the cell, since either alone would not locate
    // the bad value.
    EXPECT_NE(log.lines[0].message.find("mainReticleSpec"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("(b)"), std::string::npos);
}

TEST_F(ReticleSpecModelTest, AnOuterChangeSavesTheWholeSetButTheCentreIsNeverSaved) {
    auto run = start();
    run.model.setMainAction(Action{"org.gnome.TextEditor", ActionType::app}, Directional::c);
    EXPECT_EQ(run.model.mainSpec().actionAt(Directional::c),
              (Action{"org.gnome.TextEditor", ActionType::app}));
    // A change to the main centre lives in memory only and triggers no write.
    EXPECT_TRUE(store.writes.empty());

    // Saving an outer cell leaves the centre out of the stored set but keeps it in memory.
    run.model.setMainAction(std::nullopt, Directional::t);
    // The first write holds the untouched built-in cells as well: l, r and b with id 0, but
    // neither the cleared t nor the centre set above.
    auto expected = json::parse(builtInMainText);
    expected.erase("t");
    EXPECT_EQ(storedSet("mainReticleSpec"), expected);
    EXPECT_EQ(run.model.mainSpec().actionAt(Directional::c),
              (Action{"org.gnome.TextEditor", ActionType::app}));
    // A new Run knows only the store, so the centre is gone there.
    EXPECT_EQ(start().model.mainSpec().actionAt(Directional::c), std::nullopt);
}

TEST_F(ReticleSpecModelTest, TheFarSetCountsOnlyOuterCells) {
    auto run = start();
    run.model.setFarAction(Action{"x", ActionType::app}, Directional::c);
    EXPECT_FALSE(run.model.anyFarSpecConfigured());
    EXPECT_TRUE(store.writes.empty());

    run.model.setFarAction(Action{"y", ActionType::app}, Directional::tr);
    EXPECT_TRUE(run.model.anyFarSpecConfigured());
    // Unlike the main set, the far set is stored with its centre. Setting c caused no write, but
    // its value goes along once tr causes one.
    EXPECT_EQ(
        storedSet("farReticleSpec"),
        json::parse(
            R"({"id":1,"tr":{"stringValue":"y","type":0},"c":{"stringValue":"x","type":0}})"));

    // The centre "x" is still set at this point, yet it does not count, so clearing tr alone turns
    // the far set off again.
    run.model.setFarAction(std::nullopt, Directional::tr);
    EXPECT_FALSE(run.model.anyFarSpecConfigured());
}

TEST_F(ReticleSpecModelTest, TheFarRingShowsTheFarSetFallingBackToTheMainSetCellByCell) {
    store.seed("mainReticleSpec",
               R"({"id":0,"t":{"stringValue":"a","type":0},"b":{"stringValue":"b","type":0}})");
    store.seed("farReticleSpec", R"({"id":1,"b":{"stringValue":"far-b","type":0}})");
    auto run = start();
    // For the far ring, t is missing in the far set and falls back to "a", b is in both and gives
    // "far-b", and l is in neither and stays empty.
    const struct {
        Directional at;
        bool far;
        OptionalAction expected;
    } cases[] = {
        {Directional::t, false, Action{"a", ActionType::app}},
        {Directional::t, true, Action{"a", ActionType::app}},
        {Directional::b, false, Action{"b", ActionType::app}},
        {Directional::b, true, Action{"far-b", ActionType::app}},
        {Directional::l, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run.model.displayedAction(c.at, c.far), c.expected)
            << nameOf(c.at) << (c.far ? " far" : " near");
    }
}

TEST_F(ReticleSpecModelTest, HasLastAppActionLooksAtTheOuterCellsOfBothSets) {
    auto run = start();
    run.model.setMainAction(lastApp, Directional::c);
    run.model.setFarAction(lastApp, Directional::c);
    EXPECT_FALSE(run.model.hasLastAppAction());

    // A far lastApp cell counts even where the main set fills the same position.
    run.model.setFarAction(lastApp, Directional::t);
    EXPECT_TRUE(run.model.hasLastAppAction());

    // The far cell is cleared first, so that only br in the main set can account for the result
    // below.
    run.model.setFarAction(std::nullopt, Directional::t);
    run.model.setMainAction(lastApp, Directional::br);
    EXPECT_TRUE(run.model.hasLastAppAction());
}

TEST_F(ReticleSpecModelTest, ReloadingTakesTheMainSetFromItsSettingAgain) {
    auto run = start();
    run.model.setFarAction(Action{"y", ActionType::app}, Directional::tr);
    // This changes the setting without going through the model, which takes up the new value on
    // reloadMainSpec().
    run.defaults.mainReticleSpec().importValue(
        CodableDefault{.stringValue = R"({"id":5,"l":{"stringValue":"z","type":0}})"});

    run.model.reloadMainSpec();
    EXPECT_EQ(run.model.mainSpec().id, 5);
    EXPECT_EQ(run.model.mainSpec().outerActions(), (std::vector<Action>{{"z", ActionType::app}}));
    // The reload replaces the main set alone; the far tr cell set above is still there.
    EXPECT_TRUE(run.model.anyFarSpecConfigured());

    // Text that cannot be decoded leads back to the built-in set. The set with id 5 loaded just
    // before is not kept.
    run.defaults.mainReticleSpec().importValue(CodableDefault{.stringValue = "broken"});
    run.model.reloadMainSpec();
    EXPECT_EQ(run.model.mainSpec(), ReticleSpec::fromJsonText(builtInMainText));
}

}  // namespace
}  // namespace waypointer
