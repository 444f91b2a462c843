/*
 * Exercises the Defaults registry over an in-memory store and a queue whose clock the test moves
 * by hand. An accessor gives a shared setting object that reads the store on first use, keeps the
 * value and writes back only on a change. The tests cover fallbacks, badly typed stored values and
 * writes, then what happens over time: delayed imports after cloud changes, and changes made to
 * the store from outside. Many tests also check the store's list of writes, since merely reading a
 * setting must not store anything.
 */
#include "settings/Defaults.hpp"

#include <gtest/gtest.h>

#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

class DefaultsTest : public ::testing::Test {
protected:
    // The store and queue are declared before the registry because it is built on them and goes on
    // using them. Members are destroyed in reverse order, so the registry goes first.
    testing::MemoryPreferencesStore store;
    testing::FakeMainQueue queue;
    Defaults defaults{store, queue};

    // A new three-state setting has to be added here for its empty-store value to be checked.
    std::vector<OptionalBoolDefault*> optionalBools() {
        Defaults& d = defaults;
        return {&d.iCloudSync(),        &d.reticleFade(),
                &d.background(),        &d.relaunchActive(),
                &d.hapticFeedback(),    &d.lastFrontAppCanBeWaypointer(),
                &d.showTags(),          &d.arrowKeysDisplays(),
                &d.vimKeyShortcuts(),   &d.dropInReticleReplaces(),
                &d.hideFrontmost(),     &d.bringAllWindowsFront(),
                &d.triggerDownUp(),     &d.showBadges(),
                &d.autoRestartOnWake(), &d.helperRelaunch()};
    }
};

// Nothing stored shows up in three ways: a built-in value such as 25, an empty optional, or
// undefined for the three-state settings.
TEST_F(DefaultsTest, AnEmptyStoreGivesTheBuiltInValuesWithoutWriting) {
    EXPECT_EQ(defaults.safeAreaSize().value(), 25);
    EXPECT_EQ(defaults.firstRingDist().value(), 200);
    EXPECT_EQ(defaults.outerSafeArea().value(), 1001);
    EXPECT_EQ(defaults.bookmarkLoadAttempts().value(), 3);
    EXPECT_EQ(defaults.bookmarkRetryDelay().value(), 5);
    EXPECT_EQ(defaults.restartOnWakeDelay().value(), 1);
    EXPECT_EQ(defaults.reticleDisplayMinDist().value(), 0);
    EXPECT_EQ(defaults.hoverMillis().value(), 0);
    EXPECT_EQ(defaults.reticleFlags().value(), 0);
    EXPECT_EQ(defaults.folderLabel().value(), FolderLabel::acronym);
    EXPECT_FALSE(defaults.automaticUpdateChecks().value());
    EXPECT_EQ(defaults.lastVersion().value(), std::nullopt);
    EXPECT_EQ(defaults.lastCloudSync().value(), std::nullopt);
    EXPECT_EQ(defaults.triggerDistance().value(), std::nullopt);
    EXPECT_EQ(defaults.mainReticleSpec().typedValue(), std::nullopt);
    EXPECT_EQ(defaults.triggerShortcut().typedValue(), std::nullopt);
    for (auto* setting : optionalBools()) {
        SCOPED_TRACE(setting->key());
        EXPECT_EQ(setting->value(), OptionalBool::undefined);
    }
    // Built-in values are not saved by being read, so the store still shows which settings were
    // really set.
    EXPECT_TRUE(store.writes.empty());
}

// Where the built-in value is not zero, a stored 0 cannot be told from a missing key: safeAreaSize
// gives 25 and firstRingDist 200. The built-in value of reticleDisplayMinDist is 0, so its stored
// 0 reads as 0 either way.
TEST_F(DefaultsTest, AStoredZeroReadsAsTheFallbackOnlyWhereThereIsOne) {
    store.seed("safeAreaSize", 0);
    store.seed("firstRingDist", 0.0);
    store.seed("reticleDisplayMinDist", 0.0);
    EXPECT_EQ(defaults.safeAreaSize().value(), 25);
    EXPECT_EQ(defaults.firstRingDist().value(), 200);
    EXPECT_EQ(defaults.reticleDisplayMinDist().value(), 0);
    EXPECT_TRUE(store.writes.empty());
}

// Plain numbers and booleans accept text that converts, so "800" reads as 800 and "yes" as true,
// while "wide" ends at the fallback 25. Optional settings do not convert: triggerDistance stored
// as the text "40" and lastVersion stored as the number 30 both read as absent.
TEST_F(DefaultsTest, BadStoredValuesReadAsWhatTheTypedReadGives) {
    store.seed("safeAreaSize", "wide");
    store.seed("hoverMillis", "800");
    store.seed("hideMenuBarIcon", "yes");
    store.seed("background", 7);
    store.seed("reticleFade", -1);
    store.seed("folderLabel", 4);
    store.seed("triggerDistance", "40");
    store.seed("lastVersion", 30);
    store.seed("mainReticleSpec", "{not json");
    store.seed("triggerShortcut", R"({"keyCode":49})");

    EXPECT_EQ(defaults.safeAreaSize().value(), 25);
    EXPECT_EQ(defaults.hoverMillis().value(), 800);
    EXPECT_TRUE(defaults.hideMenuBarIcon().value());
    // 7 and -1 match none of the three states, so both read as undefined and not as enabled.
    EXPECT_EQ(defaults.background().value(), OptionalBool::undefined);
    EXPECT_EQ(defaults.reticleFade().value(), OptionalBool::undefined);
    EXPECT_EQ(defaults.folderLabel().value(), FolderLabel::acronym);
    EXPECT_EQ(defaults.triggerDistance().value(), std::nullopt);
    EXPECT_EQ(defaults.lastVersion().value(), std::nullopt);
    EXPECT_EQ(defaults.mainReticleSpec().typedValue(), std::nullopt);
    // The raw text stays available even though it does not parse and the typed value is empty.
    EXPECT_EQ(defaults.mainReticleSpec().value(), "{not json");
    // This text is valid JSON but has no "modifiers", and a shortcut with a missing part is no
    // shortcut.
    EXPECT_EQ(defaults.triggerShortcut().typedValue(), std::nullopt);
    EXPECT_TRUE(store.writes.empty());
}

// Only 1 and 3 give something other than acronym; 2 and 4 match no case and fall back to it.
TEST_F(DefaultsTest, FolderLabelReadsEveryCaseAndFallsBackOutsideThem) {
    const std::pair<int, FolderLabel> cases[] = {{0, FolderLabel::acronym},
                                                 {1, FolderLabel::off},
                                                 {2, FolderLabel::acronym},
                                                 {3, FolderLabel::truncatedName},
                                                 {4, FolderLabel::acronym}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        // Each row needs its own store and registry, because a setting keeps the value from its
        // first read and would not see the next row.
        testing::MemoryPreferencesStore other;
        other.seed("folderLabel", stored);
        EXPECT_EQ(Defaults(other, queue).folderLabel().value(), expected);
    }
}

// The first seed comes after the fixture built the registry and is still seen, so construction
// does not read this setting. The second one is not seen, because seed, unlike changeOutside in
// the last test, leaves existing settings as they are.
TEST_F(DefaultsTest, AnInstanceReadsTheStoreOnFirstUseAndIsSharedAfterwards) {
    store.seed("hoverMillis", 800);
    EXPECT_EQ(&defaults.hoverMillis(), &defaults.hoverMillis());
    EXPECT_EQ(defaults.hoverMillis().value(), 800);
    store.seed("hoverMillis", 300);
    EXPECT_EQ(defaults.hoverMillis().value(), 800);
}

TEST_F(DefaultsTest, EachSetterWritesOnlyWhenTheValueChanges) {
    defaults.hideMenuBarIcon().setValue(true);
    defaults.hideMenuBarIcon().setValue(true);
    defaults.hoverMillis().setValue(800);
    defaults.hoverMillis().setValue(800);
    defaults.reticleDisplayMinDist().setValue(5);
    defaults.reticleDisplayMinDist().setValue(5);
    defaults.lastVersion().setValue("30");
    defaults.lastVersion().setValue("30");
    defaults.folderLabel().setValue(FolderLabel::off);
    defaults.folderLabel().setValue(FolderLabel::off);
    defaults.background().setBool(true);
    defaults.background().setBool(true);
    // Equal to the built-in value, so this is no change although the key is not in the store.
    defaults.safeAreaSize().setValue(25);

    // Six settings are set twice with the same value, and only the first call of each pair writes.
    // The call with 25 adds nothing.
    ASSERT_EQ(store.writes.size(), 6u);
    EXPECT_EQ(store.objectForKey("hideMenuBarIcon"), json(true));
    EXPECT_EQ(store.objectForKey("hoverMillis"), json(800));
    EXPECT_EQ(store.objectForKey("reticleDisplayMinDist"), json(5.0));
    EXPECT_EQ(store.objectForKey("lastVersion"), json("30"));
    EXPECT_EQ(store.objectForKey("folderLabel"), json(1));
    // A three-state setting is stored as a number, so true becomes 1 and not a JSON boolean.
    EXPECT_EQ(store.objectForKey("background"), json(1));

    // Clearing an optional setting removes its key, where a three-state setting would store 0.
    defaults.lastVersion().setValue(std::nullopt);
    EXPECT_EQ(store.objectForKey("lastVersion"), std::nullopt);
}

TEST_F(DefaultsTest, StoredValuesAreReadBackByTheNextRun) {
    defaults.safeAreaSize().setValue(0);
    defaults.firstRingDist().setValue(150.5f);
    defaults.reticleFlags().setValue(0x180000);
    defaults.vimKeyShortcuts().setBool(false);

    // A second registry over the same store has no settings loaded yet, so each value must come
    // from what the first one wrote.
    Defaults nextRun(store, queue);
    // The 0 written above is read as if nothing were stored, so it comes back as 25.
    EXPECT_EQ(nextRun.safeAreaSize().value(), 25);
    EXPECT_EQ(nextRun.firstRingDist().value(), 150.5f);
    EXPECT_EQ(nextRun.reticleFlags().value(), 0x180000);
    // An explicit false must be stored differently from undefined, or the user's choice would be
    // lost at the next start.
    EXPECT_TRUE(nextRun.vimKeyShortcuts().isUserDisabled());
}

TEST_F(DefaultsTest, OptionalBoolMapsBoolOrAbsentToItsThreeStates) {
    auto& setting = defaults.hideFrontmost();
    setting.setBool(true);
    EXPECT_TRUE(setting.isUserEnabled());
    EXPECT_EQ(setting.boolValue(), true);
    setting.setBool(false);
    EXPECT_TRUE(setting.isUserDisabled());
    EXPECT_EQ(setting.boolValue(), false);
    setting.setBool(std::nullopt);
    EXPECT_EQ(setting.value(), OptionalBool::undefined);
    EXPECT_EQ(setting.boolValue(), std::nullopt);
    // Undefined is stored as 0, not by removing the key.
    EXPECT_EQ(store.objectForKey("hideFrontmost"), json(0));
    // Undefined to true, true to false and false to undefined are three real changes, so each one
    // writes.
    EXPECT_EQ(store.writes.size(), 3u);
}

TEST_F(DefaultsTest, SyncedDefaultsAreTheThreeImportedSettingsInOrder) {
    std::vector<std::string> keys;
    for (Default* setting : defaults.syncedDefaults()) {
        keys.push_back(setting->key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"mainReticleSpec", "safeAreaSize", "iCloudSync"}));
    // The list holds the very objects the accessors return, so a value set through either is seen
    // through both.
    EXPECT_EQ(defaults.syncedDefaults()[1], &defaults.safeAreaSize());
}

// Each change restarts the two-second wait. They arrive at seconds 0, 1 and 2, so the import runs
// at second 4, with the reason of the last change, 3.
TEST_F(DefaultsTest, ABurstOfChangesLeadsToOneImportTwoSecondsAfterTheLast) {
    std::vector<std::pair<int, double>> imports;
    const double start = queue.now();
    defaults.setConfigImporter([&](const CloudStoreChange& change) {
        imports.push_back({change.reason, queue.now() - start});
    });

    for (int reason = 1; reason <= 3; ++reason) {
        defaults.changesDetectedWithNotification(CloudStoreChange{reason, {"config"}});
        queue.advance(1);
    }
    // Three seconds have passed since the first change but only one since the last, so nothing may
    // have run yet.
    EXPECT_TRUE(imports.empty());
    queue.advance(1);
    EXPECT_EQ(imports, (std::vector<std::pair<int, double>>{{3, 4.0}}));
    // Shows that the waits of the first two changes were replaced and not merely delayed.
    queue.advance(10);
    EXPECT_EQ(imports.size(), 1u);
}

// A cloud change may arrive before an importer is set. The wait then runs out with no effect and
// leaves nothing queued.
TEST_F(DefaultsTest, AnImportWithoutAnImporterDoesNothing) {
    defaults.changesDetectedWithNotification(CloudStoreChange{});
    queue.advance(2);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_TRUE(store.writes.empty());
}

// The queue outlives the registry, so a wait still pending when the block ends must be cancelled,
// or the importer would run for a registry that is gone.
TEST_F(DefaultsTest, DestroyingTheRegistryCancelsAWaitingImport) {
    int imports = 0;
    {
        Defaults shortLived(store, queue);
        shortLived.setConfigImporter([&](const CloudStoreChange&) { ++imports; });
        shortLived.changesDetectedWithNotification(CloudStoreChange{});
    }
    queue.advance(2);
    EXPECT_EQ(imports, 0);
}

// A setting changed outside the program reads the new value and is reported as a change,
// without being written back; one whose value reads as before reports nothing.
TEST_F(DefaultsTest, SettingsChangedOutsideTakeTheNewValueAndReportIt) {
    std::vector<std::string> changes;
    std::vector<std::string> outside;
    const auto changeObserver =
        defaults.addChangeObserver([&](const std::string& key) { changes.push_back(key); });
    const auto outsideObserver =
        defaults.addOutsideChangeObserver([&](const std::string& key) { outside.push_back(key); });
    // Reading these first gives them an old value to compare with. firstRingDist is left unread on
    // purpose of the check below: it must be reported all the same.
    defaults.hoverMillis().value();
    defaults.safeAreaSize().value();
    defaults.background().value();
    defaults.triggerShortcut().typedValue();
    store.writes.clear();

    store.changeOutside("hoverMillis", json(800));
    store.changeOutside("safeAreaSize", json(0));  // reads as its fallback, as before
    store.changeOutside("background", json(1));
    store.changeOutside("triggerShortcut", json(R"({"keyCode": 49, "modifiers": 256})"));
    // Goes from the built-in 200 to 300, which counts as a change even though this setting was
    // never read before.
    store.changeOutside("firstRingDist", json(300));

    EXPECT_EQ(defaults.hoverMillis().value(), 800);
    EXPECT_TRUE(defaults.background().isUserEnabled());
    EXPECT_EQ(defaults.triggerShortcut().typedValue(), (Shortcut{49, 256}));
    EXPECT_EQ(defaults.firstRingDist().value(), 300);
    // Holds the keys in the order of the changes. safeAreaSize is missing because a stored 0 still
    // reads as 25.
    const std::vector<std::string> expected{"hoverMillis", "background", "triggerShortcut",
                                            "firstRingDist"};
    // Both kinds of observer hear of an outside change, once for each setting.
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(outside, expected);
    // Writing the value back would send an outside change out again as if it had been made here.
    EXPECT_TRUE(store.writes.empty());
}

}  // namespace
}  // namespace waypointer
