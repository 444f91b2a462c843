/*
 * Stores JSON values of different kinds and reads each one back through the typed getters of
 * PreferenceReads. A table pairs a stored value with the result expected per type, and a second
 * test covers a key that is not there. A value with no reading in the asked type gives false, zero
 * or an absent text.
 */
#include "settings/PreferenceReads.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

struct ReadCase {
    const char* name;
    json stored;
    bool asBool;
    std::int64_t asInteger;
    float asFloat;
    std::optional<std::string> asString;
};

TEST(PreferenceReads, ReadEveryKindOfStoredValueAsEachType) {
    // Text is true for forms such as "YES" and "1" but not for other numbers: "2.5" reads as 2 and
    // 2.5 yet as false, while the stored number 42 is true. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so its exact result shows that integer text does not pass through a
    // double.
    const ReadCase cases[] = {
        {"true", true, true, 1, 1, std::nullopt},
        {"false", false, false, 0, 0, std::nullopt},
        {"integer", 42, true, 42, 42, std::nullopt},
        {"negative fraction truncates", -3.9, true, -3, -3.9f, std::nullopt},
        {"zero", 0.0, false, 0, 0, std::nullopt},
        {"YES", "YES", true, 0, 0, "YES"},
        {"True", "True", true, 0, 0, "True"},
        {"text 1", "1", true, 1, 1, "1"},
        {"padded number text", " +12 ", false, 12, 12, " +12 "},
        {"fraction text", "2.5", false, 2, 2.5f, "2.5"},
        {"large integer text stays exact", "9007199254740993", false, 9007199254740993,
         9007199254740992.0f, "9007199254740993"},
        {"other text", "abc", false, 0, 0, "abc"},
        {"text nan", "nan", false, 0, 0, "nan"},
        {"number text with trailing junk", "5px", false, 0, 0, "5px"},
        {"too large for either", 1e300, true, 0, 0, std::nullopt},
        {"too large for a signed integer", std::numeric_limits<std::uint64_t>::max(), true, 0,
         1.8446744e19f, std::nullopt},
        {"null", nullptr, false, 0, 0, std::nullopt},
        {"array", json::array({1}), false, 0, 0, std::nullopt},
        {"object", json::object({{"a", 1}}), false, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryPreferencesStore store;
        store.seed("key", c.stored);
        const PreferenceReads reads(store);
        EXPECT_EQ(reads.boolForKey("key"), c.asBool);
        EXPECT_EQ(reads.integerForKey("key"), c.asInteger);
        EXPECT_FLOAT_EQ(reads.floatForKey("key"), c.asFloat);
        EXPECT_EQ(reads.stringForKey("key"), c.asString);
        // The raw read gives back a stored null as null, which keeps it apart from a missing key.
        EXPECT_EQ(reads.objectForKey("key"), c.stored);
    }
}

TEST(PreferenceReads, AMissingKeyReadsAsFalseZeroOrAbsent) {
    testing::MemoryPreferencesStore store;
    const PreferenceReads reads(store);
    EXPECT_FALSE(reads.boolForKey("missing"));
    EXPECT_EQ(reads.integerForKey("missing"), 0);
    EXPECT_EQ(reads.floatForKey("missing"), 0);
    EXPECT_EQ(reads.doubleForKey("missing"), 0);
    EXPECT_EQ(reads.stringForKey("missing"), std::nullopt);
    EXPECT_EQ(reads.objectForKey("missing"), std::nullopt);
    EXPECT_EQ(reads.dateForKey("missing"), std::nullopt);
}

}  // namespace
}  // namespace waypointer
