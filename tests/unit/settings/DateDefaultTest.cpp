/*
 * Checks that `DateDefault` keeps an optional date as ISO 8601 text in a preferences store.
 * Reading turns text that does not parse into no value, setting writes UTC text or removes the
 * key, and importing takes the date from a `CodableDefault`; a value equal to the current one
 * causes no write.
 */
#include "settings/DateDefault.hpp"

#include <gtest/gtest.h>

#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer {
namespace {

using namespace std::chrono;
using nlohmann::json;

const DateDefault::TimePoint december16 = sys_days{year{2026} / 12 / 16} + hours{10};

struct DateCase {
    const char* name;
    json stored;
    std::optional<DateDefault::TimePoint> expected;
};

TEST(DateDefault, KeepsOnlyAStoredTextThatIsAnIso8601Date) {
    // Offsets are converted to UTC: 12:30 at +02:30 and 05:00 at -05:00 are both 10:00Z. A text
    // without a zone is refused, since it does not name one moment.
    const DateCase cases[] = {
        {"UTC", "2026-12-16T10:00:00Z", december16},
        {"fraction", "2026-12-16T10:00:00.25Z", december16 + milliseconds{250}},
        {"offset east", "2026-12-16T12:30:00+02:30", december16},
        {"offset west", "2026-12-16T05:00:00-05:00", december16},
        {"leap day", "2024-02-29T00:00:00Z", sys_days{year{2024} / 2 / 29}},
        {"no zone", "2026-12-16T10:00:00", std::nullopt},
        {"date only", "2026-12-16", std::nullopt},
        {"no such day", "2026-02-30T10:00:00Z", std::nullopt},
        {"no such hour", "2026-12-16T24:00:00Z", std::nullopt},
        {"empty fraction", "2026-12-16T10:00:00.Z", std::nullopt},
        {"trailing text", "2026-12-16T10:00:00Zx", std::nullopt},
        {"beyond the clock's range", "9999-12-31T23:59:59Z", std::nullopt},
        {"number", 1234567, std::nullopt},
        {"boolean", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryPreferencesStore store;
        store.seed("lastCloudSync", c.stored);
        EXPECT_EQ(DateDefault(store, "lastCloudSync").value(), c.expected);
        // An unusable text is read as absent but stays in the store; reading repairs nothing.
        EXPECT_TRUE(store.writes.empty());
    }
}

TEST(DateDefault, StoresUtcTextsThatReadBackEqual) {
    testing::MemoryPreferencesStore store;
    DateDefault date(store, "lastCloudSync");
    const auto fractional = december16 + nanoseconds{123456789};

    date.setValue(december16);
    EXPECT_EQ(store.objectForKey("lastCloudSync"), json("2026-12-16T10:00:00Z"));
    date.setValue(fractional);
    date.setValue(fractional);
    EXPECT_EQ(store.objectForKey("lastCloudSync"), json("2026-12-16T10:00:00.123456789Z"));
    // A new instance has to parse the stored text, so this proves the nanoseconds survive and not
    // merely the value held by `date`.
    EXPECT_EQ(DateDefault(store, "lastCloudSync").value(), fractional);
    // Three calls, two writes: the repeated fractional date is skipped.
    EXPECT_EQ(store.writes.size(), 2u);

    date.setValue(std::nullopt);
    EXPECT_EQ(store.objectForKey("lastCloudSync"), std::nullopt);
}

TEST(DateDefault, ImportTakesTheDateOrUnsetsAndSkipsAnEqualOne) {
    testing::MemoryPreferencesStore store;
    store.seed("lastCloudSync", "2026-12-16T10:00:00Z");
    DateDefault date(store, "lastCloudSync");

    date.importValue(CodableDefault{.dateValue = december16});
    EXPECT_TRUE(store.writes.empty());
    // A value that carries an int but no date counts as no date, so it removes the stored one.
    date.importValue(CodableDefault{.intValue = 5});
    EXPECT_EQ(date.value(), std::nullopt);
    EXPECT_EQ(store.objectForKey("lastCloudSync"), std::nullopt);
    date.importValue(CodableDefault{});
    // The removal was the one write; importing nothing over nothing adds none.
    EXPECT_EQ(store.writes.size(), 1u);
}

}  // namespace
}  // namespace waypointer
