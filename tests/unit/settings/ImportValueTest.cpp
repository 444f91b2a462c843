/*
 * Drives importValue on settings of several stored types against an in-memory store, and checks
 * both the value a setting then reports and what reached the store. A CodableDefault carries one
 * optional member per type, and a setting looks at the member that matches its own. The store's
 * list of writes tells a skipped write from a repeated one. Seeding is not listed there, while
 * removing a key is, so counts taken after seeding cover the imports alone.
 */
#include <gtest/gtest.h>

#include "settings/ColorDefault.hpp"
#include "settings/Defaults.hpp"
#include "settings/DoubleDefault.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

class ImportValueTest : public ::testing::Test {
protected:
    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Defaults defaults{store, queue};

    std::optional<json> stored(const std::string& key) const { return store.objectForKey(key); }
};

TEST_F(ImportValueTest, EachSettingTakesOnlyTheMemberOfItsOwnType) {
    // These four settings want a bool, an integer or a float, so a lone text gives them nothing to
    // take and no write may follow.
    const CodableDefault onlyText{.stringValue = "x"};
    defaults.hideMenuBarIcon().importValue(onlyText);
    defaults.safeAreaSize().importValue(onlyText);
    defaults.firstRingDist().importValue(onlyText);
    defaults.iCloudSync().importValue(onlyText);
    EXPECT_TRUE(store.writes.empty());

    // The float and the double differ on purpose: the float setting must end up with 2.5 and not
    // with the 3.5 beside it.
    const CodableDefault everything{true, 40, 2.5f, 3.5, "text", std::nullopt};
    defaults.hideMenuBarIcon().importValue(everything);
    defaults.safeAreaSize().importValue(everything);
    defaults.firstRingDist().importValue(everything);
    defaults.lastVersion().importValue(everything);
    EXPECT_EQ(stored("hideMenuBarIcon"), json(true));
    EXPECT_EQ(stored("safeAreaSize"), json(40));
    EXPECT_EQ(stored("firstRingDist"), json(2.5));
    EXPECT_EQ(stored("lastVersion"), json("text"));
    EXPECT_EQ(defaults.safeAreaSize().value(), 40);
}

TEST_F(ImportValueTest, AValueEqualToTheCurrentOneIsNotWritten) {
    // Nothing is seeded, so the current values are the defaults: 25, false, the case with integer
    // 0 and no text. Importing the same again leaves the keys absent from the store.
    defaults.safeAreaSize().importValue(CodableDefault{.intValue = 25});
    defaults.hideMenuBarIcon().importValue(CodableDefault{.boolValue = false});
    defaults.iCloudSync().importValue(CodableDefault{.intValue = 0});
    defaults.lastVersion().importValue(CodableDefault{});
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(ImportValueTest, AMissingFloatUnsetsAnOptionalFloatButLeavesAFloat) {
    store.seed("triggerDistance", 40);
    store.seed("firstRingDist", 150);

    // For triggerDistance absence is a value of its own, so an empty import removes the key.
    // firstRingDist cannot hold absence and keeps its 150.
    defaults.triggerDistance().importValue(CodableDefault{});
    defaults.firstRingDist().importValue(CodableDefault{});

    EXPECT_EQ(defaults.triggerDistance().value(), std::nullopt);
    EXPECT_EQ(stored("triggerDistance"), std::nullopt);
    EXPECT_EQ(defaults.firstRingDist().value(), 150);
    EXPECT_EQ(stored("firstRingDist"), json(150));

    defaults.triggerDistance().importValue(CodableDefault{.floatValue = 60});
    // The repeated 60 equals the value already held and adds no write. The count of two is the
    // removal above and the first 60.
    defaults.triggerDistance().importValue(CodableDefault{.floatValue = 60});
    EXPECT_EQ(defaults.triggerDistance().value(), 60.0f);
    EXPECT_EQ(store.writes.size(), 2u);
}

TEST_F(ImportValueTest, AMissingTextUnsetsAStringSetting) {
    store.seed("lastVersion", "29");
    // The integer 30 is not turned into text. A missing text counts as absence here, so the seeded
    // "29" is removed and not kept as firstRingDist keeps its number.
    defaults.lastVersion().importValue(CodableDefault{.intValue = 30});
    EXPECT_EQ(defaults.lastVersion().value(), std::nullopt);
    EXPECT_EQ(stored("lastVersion"), std::nullopt);
}

TEST_F(ImportValueTest, AnEnumerationStoresTheCaseItEndsUpWith) {
    store.seed("iCloudSync", 1);
    defaults.iCloudSync().importValue(CodableDefault{.intValue = 2});
    EXPECT_TRUE(defaults.iCloudSync().isUserDisabled());
    EXPECT_EQ(stored("iCloudSync"), json(2));

    // An integer that names no case gives the default case, and that is what is stored.
    defaults.iCloudSync().importValue(CodableDefault{.intValue = 7});
    EXPECT_EQ(defaults.iCloudSync().value(), OptionalBool::undefined);
    EXPECT_EQ(stored("iCloudSync"), json(0));
    // The default case need not be the zero one: the unknown 9 ends up as 2 here, where iCloudSync
    // falls back to 0.
    defaults.folderLabel().importValue(CodableDefault{.intValue = 9});
    EXPECT_EQ(stored("folderLabel"), json(2));
}

TEST_F(ImportValueTest, AJsonSettingDecodesTheImportedTextAgain) {
    auto& shortcut = defaults.triggerShortcut();
    shortcut.importValue(CodableDefault{.stringValue = R"({"keyCode":49,"modifiers":2560})"});
    EXPECT_EQ(shortcut.typedValue(), (Shortcut{49, 2560}));

    // Without "modifiers" the text does not decode, so the typed value becomes empty, yet the raw
    // text is stored as it was given.
    shortcut.importValue(CodableDefault{.stringValue = R"({"keyCode":49})"});
    EXPECT_EQ(shortcut.typedValue(), std::nullopt);
    EXPECT_EQ(stored("triggerShortcut"), json(R"({"keyCode":49})"));

    shortcut.importValue(CodableDefault{});
    EXPECT_EQ(shortcut.typedValue(), std::nullopt);
    EXPECT_EQ(stored("triggerShortcut"), std::nullopt);
}

TEST_F(ImportValueTest, DoubleAndColorSettingsTakeTheirMembers) {
    DoubleDefault scale(store, "scale");
    scale.importValue(CodableDefault{.doubleValue = 1.25});
    scale.importValue(CodableDefault{.doubleValue = 1.25});
    EXPECT_EQ(scale.value(), 1.25);

    ColorDefault tint(store, "tint", Color{0, 0, 0, 1});
    // An alpha left out, and further down an alpha of null, both come out as 1.
    tint.importValue(CodableDefault{.stringValue = R"({"red":1,"green":0.5,"blue":0})"});
    EXPECT_EQ(tint.value(), (Color{1, 0.5, 0, 1}));
    tint.importValue(CodableDefault{.stringValue = R"({"red":0,"green":0,"blue":1,"alpha":null})"});
    EXPECT_EQ(tint.value(), (Color{0, 0, 1, 1}));
    // A text that does not decode keeps the colour but is still stored.
    tint.importValue(CodableDefault{.stringValue = R"({"red":"high","green":0,"blue":0})"});
    EXPECT_EQ(tint.value(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(stored("tint"), json(R"({"red":"high","green":0,"blue":0})"));
    EXPECT_EQ(stored("scale"), json(1.25));
    // One write for scale, whose second 1.25 is skipped, and three for tint, the text that does
    // not decode included.
    EXPECT_EQ(store.writes.size(), 4u);

    store.seed("tint", R"({"red":0.2,"green":0.4,"blue":0.6,"alpha":0.5})");
    EXPECT_EQ(ColorDefault(store, "tint").value(), (Color{0.2, 0.4, 0.6, 0.5}));
}

}  // namespace
}  // namespace waypointer
