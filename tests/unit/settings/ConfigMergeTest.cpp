/*
 * Drives ConfigMerge::merge with a base, the local values and the remote values, then checks the
 * merged values, the conflicts, the next base and whether the document is behind. A table covers
 * values that are taken whole, and the second test covers the one key whose text is a JSON set
 * joined cell by cell. That test also passes a returned base into a further merge, because a
 * conflict must not be reported again for the same document.
 */
#include "settings/ConfigMerge.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace waypointer {
namespace {

using nlohmann::json;
using Values = ConfigMerge::Values;

// Leaves the other members empty, which matters because the tables compare whole entries and not
// just the number.
CodableDefault integer(std::int64_t value) {
    return CodableDefault{.intValue = value};
}

CodableDefault cells(const char* text) {
    return CodableDefault{.stringValue = text};
}

// Handed to merge as the key whose text is split into cells. Entries under other keys are merged
// as single values.
const char* const cellSetKey = "mainReticleSpec";

// With no side given, a conflict keeps the local value: base 25, local 30 and remote 40 give 30,
// and the document is behind because it still says 40. A setting the document lacks altogether is
// kept from here but does not make the document behind.
TEST(ConfigMerge, EachValueTakesTheChangeOfTheSideThatMadeIt) {
    // In the last row base and local are both the text x, which cannot be split into cells. As
    // local equals base, the remote set is taken whole and without a conflict.
    const auto original = cells(R"({"id":0,"t":{"stringValue":"a","type":0}})");
    const struct Case {
        const char* name;
        Values base, local, remote, merged;
        bool conflict, documentBehind;
    } cases[] = {
        {"nothing changed",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(25)}},
         false,
         false},
        {"only here",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(30)}},
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(30)}},
         false,
         true},
        {"only there",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(40)}},
         {{"safeAreaSize", integer(40)}},
         false,
         false},
        {"the same on both",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(40)}},
         {{"safeAreaSize", integer(40)}},
         {{"safeAreaSize", integer(40)}},
         false,
         false},
        {"differently on both",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(30)}},
         {{"safeAreaSize", integer(40)}},
         {{"safeAreaSize", integer(30)}},
         true,
         true},
        {"different settings",
         {{"safeAreaSize", integer(25)}, {"iCloudSync", integer(1)}},
         {{"safeAreaSize", integer(30)}, {"iCloudSync", integer(1)}},
         {{"safeAreaSize", integer(25)}, {"iCloudSync", integer(2)}},
         {{"safeAreaSize", integer(30)}, {"iCloudSync", integer(2)}},
         false,
         true},
        {"not in the document",
         {{"safeAreaSize", integer(25)}},
         {{"safeAreaSize", integer(30)}},
         {},
         {{"safeAreaSize", integer(30)}},
         false,
         false},
        {"a set first shared",
         {},
         {},
         {{cellSetKey, original}},
         {{cellSetKey, original}},
         false,
         false},
        {"a set that is no JSON is one value",
         {{cellSetKey, cells("x")}},
         {{cellSetKey, cells("x")}},
         {{cellSetKey, original}},
         {{cellSetKey, original}},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ConfigMerge::merge(c.base, c.local, c.remote, cellSetKey);
        EXPECT_EQ(result.merged, c.merged);
        // Only the presence of a conflict is compared here; the next test checks which key and
        // cell it names.
        EXPECT_EQ(!result.conflicts.empty(), c.conflict);
        EXPECT_EQ(result.documentBehind, c.documentBehind);
    }
}

TEST(ConfigMerge, CellSetsAreJoinedCellByCell) {
    const Values base = {{cellSetKey, cells(R"({"id":0,"t":{"stringValue":"a","type":0},
        "b":{"stringValue":"b","type":0}})")}};
    // Here a cell was added and one emptied; there one was added and the kept cell of an
    // unknown kind came along.
    const Values local = {{cellSetKey, cells(R"({"id":0,"t":{"stringValue":"a","type":0},
        "l":{"stringValue":"mail","type":0}})")}};
    const Values remote = {{cellSetKey, cells(R"({"id":0,"t":{"stringValue":"a","type":0},
        "b":{"stringValue":"b","type":0},"r":{"stringValue":"chat","type":0},
        "br":{"type":9,"url":"x"}})")}};
    // Cell t is the same in all three. Cell b is in the base and remote but gone locally, so it is
    // dropped; l exists only locally and stays; r and br exist only remotely and are added.
    const auto result = ConfigMerge::merge(base, local, remote, cellSetKey);
    // Both sides are parsed first, so spacing and the order of members do not count.
    EXPECT_EQ(json::parse(*result.merged.at(cellSetKey).stringValue), json::parse(R"({"id":0,
        "t":{"stringValue":"a","type":0},"l":{"stringValue":"mail","type":0},
        "r":{"stringValue":"chat","type":0},"br":{"type":9,"url":"x"}})"));
    EXPECT_TRUE(result.conflicts.empty());
    // The document still has b and lacks l, so it has to be written again.
    EXPECT_TRUE(result.documentBehind);
    // Compared with the next document: what this one holds.
    EXPECT_EQ(json::parse(*result.base.at(cellSetKey).stringValue),
              json::parse(*remote.at(cellSetKey).stringValue));

    // The same cell changed on both keeps the side asked for, and the next base holds it, so
    // the same document does not conflict again.
    const Values otherTop = {{cellSetKey, cells(R"({"id":0,"t":{"stringValue":"z","type":0},
        "l":{"stringValue":"mail","type":0}})")}};
    const Values localTop = {{cellSetKey, cells(R"({"id":0,"t":{"stringValue":"y","type":0},
        "l":{"stringValue":"mail","type":0}})")}};
    // The earlier local set is the base now: t was a, became y here and z there, while l is
    // unchanged.
    const auto conflict = ConfigMerge::merge(local, localTop, otherTop, cellSetKey);
    EXPECT_EQ(conflict.conflicts, (std::vector<ConfigMerge::Conflict>{{cellSetKey, "t"}}));
    // Compared without parsing, so when nothing is taken from the other side the local text must
    // come back as it was, line break included.
    EXPECT_EQ(conflict.merged, localTop);
    // The returned base has z for t, so the remote side counts as unchanged and only the local y
    // differs from it.
    EXPECT_TRUE(
        ConfigMerge::merge(conflict.base, localTop, otherTop, cellSetKey).conflicts.empty());
    const auto theirs =
        ConfigMerge::merge(local, localTop, otherTop, cellSetKey, ConfigMerge::Side::remote);
    EXPECT_EQ(json::parse(*theirs.merged.at(cellSetKey).stringValue),
              json::parse(*otherTop.at(cellSetKey).stringValue));
    // With z taken for t, the result holds just what the document holds and nothing needs writing.
    EXPECT_FALSE(theirs.documentBehind);
}

}  // namespace
}  // namespace waypointer
