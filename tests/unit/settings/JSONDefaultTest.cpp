/*
 * Checks that a JSONDefault decodes the text under its key when it is made, and later writes
 * encoded text if it differs from what is stored. Each test has an in-memory store of its own,
 * whose list of writes shows whether a write was skipped.
 */
#include "settings/JSONDefault.hpp"

#include <gtest/gtest.h>

#include "model/ReticleSpec.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

ReticleSpec specWithTop(const std::string& bundleId) {
    ReticleSpec spec;
    spec.setAction(Directional::t, Action{bundleId, ActionType::app});
    return spec;
}

TEST(JSONDefault, DecodesTheStoredTextAtConstruction) {
    testing::MemoryPreferencesStore store;
    store.seed("spec", R"({"id":4,"t":{"stringValue":"a","type":0}})");
    JSONDefault<ReticleSpec> setting(store, "spec");
    ASSERT_TRUE(setting.typedValue());
    EXPECT_EQ(setting.typedValue()->id, 4);
    EXPECT_TRUE(store.writes.empty());
}

TEST(JSONDefault, WritesTheEncodedTextOnlyWhenItDiffers) {
    testing::MemoryPreferencesStore store;
    JSONDefault<ReticleSpec> setting(store, "spec");

    setting.setTypedValue(specWithTop("a"));
    setting.setTypedValue(specWithTop("a"));
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.objectForKey("spec"), json(specWithTop("a").toJsonText()));
    // A second setting on the same key shows that the stored text decodes back to an equal value.
    EXPECT_EQ(JSONDefault<ReticleSpec>(store, "spec").typedValue(), specWithTop("a"));

    setting.setTypedValue(std::nullopt);
    EXPECT_EQ(store.objectForKey("spec"), std::nullopt);
}

TEST(JSONDefault, AValueThatCannotBeEncodedLeavesTheStoreUnchanged) {
    testing::MemoryPreferencesStore store;
    JSONDefault<ReticleSpec> setting(store, "spec");
    setting.setTypedValue(specWithTop("a"));

    // The byte \xff cannot occur in UTF-8, so encoding fails. The setting still holds the new
    // value in memory, while the store keeps the text for "a".
    setting.setTypedValue(specWithTop("not utf-8 \xff"));

    EXPECT_EQ(setting.typedValue(), specWithTop("not utf-8 \xff"));
    EXPECT_EQ(store.objectForKey("spec"), json(specWithTop("a").toJsonText()));
    EXPECT_EQ(store.writes.size(), 1u);
}

}  // namespace
}  // namespace waypointer
