/*
 * Checks the JSON form of a Config in both directions: which texts Config::fromJsonText accepts,
 * and that toJsonText gives a text that reads back equal. Required members and the entries under
 * "defaults" are strict, so one bad value rejects the whole document, while "basedOn" is lenient
 * and is just dropped when unclear. Times are written as seconds from the start of 2001, so the
 * later tests look at the precision that a double leaves them.
 */
#include "settings/Config.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

using namespace std::chrono;
using nlohmann::json;

// Midnight UTC at the start of 2001, the zero of each time in a document. A timestamp of 10 means
// ten seconds after it, and a negative one lies before it.
const Config::TimePoint referenceDate = sys_days{year{2001} / 1 / 1};

// A valid document whose "defaults" holds one entry, `entry`, under "safeAreaSize".
std::string documentWithEntry(const std::string& entry) {
    // The entry is pasted in as it stands, without quoting or checks, so a row can supply a
    // number, null or text that is not valid UTF-8.
    return R"({"bundleId":"waypointer","version":"30","timestamp":10,"defaults":{"safeAreaSize":)" +
           entry + "}}";
}

struct DecodingCase {
    const char* name;
    std::string document;
    // The entry under "safeAreaSize", or nothing when the whole document must fail.
    std::optional<CodableDefault> entry;
};

// A null in a required top-level member, or in place of an entry, fails the document, but a null
// inside an entry counts as that member being absent. Unknown members are ignored at both levels.
TEST(Config, DecodesOnlyAWholeDocumentWithEveryMemberOfItsType) {
    const std::string valid = documentWithEntry(R"({"int":40})");
    const CodableDefault forty{.intValue = 40};
    // The limits in the rows: 9223372036854775808 is one more than a signed 64-bit integer can
    // hold, and 1e300 is far above the largest float, about 3.4e38. 40.0 reads as the integer 40
    // while 40.5 is refused. A date of 86400.25 is one day and 250 milliseconds after the
    // reference.
    const DecodingCase cases[] = {
        {"valid", valid, forty},
        {"not JSON", "{\"bundleId\":", std::nullopt},
        {"not an object", "[]", std::nullopt},
        {"text that is not UTF-8", documentWithEntry("{\"string\":\"\xff\"}"), std::nullopt},
        {"no bundleId", R"({"version":"30","timestamp":10,"defaults":{}})", std::nullopt},
        {"no version", R"({"bundleId":"w","timestamp":10,"defaults":{}})", std::nullopt},
        {"no timestamp", R"({"bundleId":"w","version":"30","defaults":{}})", std::nullopt},
        {"no defaults", R"({"bundleId":"w","version":"30","timestamp":10})", std::nullopt},
        {"bundleId a number", R"({"bundleId":5,"version":"30","timestamp":10,"defaults":{}})",
         std::nullopt},
        {"timestamp a text", R"({"bundleId":"w","version":"30","timestamp":"10","defaults":{}})",
         std::nullopt},
        {"timestamp beyond the clock",
         R"({"bundleId":"w","version":"30","timestamp":1e300,"defaults":{}})", std::nullopt},
        {"defaults a list", R"({"bundleId":"w","version":"30","timestamp":10,"defaults":[]})",
         std::nullopt},
        {"entry a number", documentWithEntry("40"), std::nullopt},
        {"int a text", documentWithEntry(R"({"int":"40"})"), std::nullopt},
        {"int with a fraction", documentWithEntry(R"({"int":40.5})"), std::nullopt},
        {"int beyond 64 bits", documentWithEntry(R"({"int":9223372036854775808})"), std::nullopt},
        {"bool a number", documentWithEntry(R"({"bool":1})"), std::nullopt},
        {"float a text", documentWithEntry(R"({"float":"2.5"})"), std::nullopt},
        {"float beyond its range", documentWithEntry(R"({"float":1e300})"), std::nullopt},
        {"double a boolean", documentWithEntry(R"({"double":true})"), std::nullopt},
        {"string a number", documentWithEntry(R"({"string":5})"), std::nullopt},
        {"date a text", documentWithEntry(R"({"date":"2026-12-16"})"), std::nullopt},
        {"null bundleId", R"({"bundleId":null,"version":"30","timestamp":10,"defaults":{}})",
         std::nullopt},
        {"null defaults", R"({"bundleId":"w","version":"30","timestamp":10,"defaults":null})",
         std::nullopt},
        {"null entry", documentWithEntry("null"), std::nullopt},
        {"null members count as absent",
         documentWithEntry(R"({"bool":null,"int":40,"float":null,"double":null,"string":null,)"
                           R"("date":null})"),
         forty},
        {"entry with no member", documentWithEntry("{}"), CodableDefault{}},
        {"int written with a zero fraction", documentWithEntry(R"({"int":40.0})"), forty},
        {"unknown member of an entry", documentWithEntry(R"({"int":40,"colour":"red"})"), forty},
        {"unknown top-level member",
         R"({"bundleId":"w","version":"30","timestamp":10,"extra":[1],)"
         R"("defaults":{"safeAreaSize":{"int":40}}})",
         forty},
        {"every member",
         documentWithEntry(R"({"bool":true,"int":-3,"float":2.5,"double":0.1,"string":"s",)"
                           R"("date":86400.25})"),
         CodableDefault{true, -3, 2.5f, 0.1, "s", referenceDate + days{1} + milliseconds{250}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = Config::fromJsonText(c.document);
        // Must be an ASSERT: it leaves the test when only one side has a value, so the expected
        // entry dereferenced below is sure to exist.
        ASSERT_EQ(config.has_value(), c.entry.has_value());
        if (config) {
            EXPECT_EQ(config->defaults.at("safeAreaSize"), *c.entry);
        }
    }
}

// A timestamp of -0.5 lands half a second before the reference, so neither the sign nor the
// fraction may be lost.
TEST(Config, ReadsTheTimestampAsSecondsSince2001) {
    const auto config = Config::fromJsonText(
        R"({"bundleId":"com.quillbyte.WaypointerPro","version":"2.1","timestamp":-0.5,)"
        R"("defaults":{}})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->timestamp, referenceDate - milliseconds{500});
    EXPECT_EQ(config->bundleId, "com.quillbyte.WaypointerPro");
    EXPECT_EQ(config->version, "2.1");
}

// A document written here must read back as the same document, the timestamp included: the
// import compares it with the last sync, which holds the timestamp as written.
TEST(Config, WritesEveryMemberAndReadsBackEqual) {
    // The time goes through documentTime before it is stored, as the equality below needs a time
    // the text can carry. This one is about 819 million seconds after 2001, where neighbouring
    // doubles are roughly 0.12 µs apart, so its nine decimals cannot all survive.
    Config config{
        "waypointer",
        "30",
        Config::documentTime(sys_days{year{2026} / 12 / 16} + hours{20} + nanoseconds{123456789}),
        {{"mainReticleSpec", {.stringValue = R"({"id":0})"}},
         {"safeAreaSize", {.intValue = 40}},
         {"iCloudSync", {.intValue = 1}},
         {"lastCloudSync", {.dateValue = referenceDate + microseconds{7}}},
         {"nothing", {}}},
        referenceDate + seconds{5}};
    const std::string text = config.toJsonText();

    const json written = json::parse(text);
    EXPECT_EQ(written["defaults"]["safeAreaSize"], json({{"int", 40}}));
    // An entry with no value is written as an empty object and not left out, so the key is still
    // there after reading.
    EXPECT_EQ(written["defaults"]["nothing"], json::object());
    // Uses the same scale as the timestamp: five seconds after the reference is written as 5.
    EXPECT_EQ(written["basedOn"], 5);
    EXPECT_EQ(Config::fromJsonText(text), config);

    // What a document was written on only helps a join: one not saying it clearly still counts.
    for (const json& basedOn : {json(nullptr), json("yesterday"), json(1e300)}) {
        // Starts from a fresh copy of the good document each time, so "basedOn" is the only thing
        // wrong with it.
        json unclear = written;
        unclear["basedOn"] = basedOn;
        // The same 1e300 that rejects a document as its timestamp only empties basedOn here, and
        // the defaults must come through untouched.
        const auto read = Config::fromJsonText(unclear.dump());
        ASSERT_TRUE(read) << basedOn;
        EXPECT_EQ(read->basedOn, std::nullopt);
        EXPECT_EQ(read->defaults, config.defaults);
    }
}

// A double holds whole seconds and a microsecond only just near the limit of 8e9 seconds.
TEST(Config, TimesFarFromTheReferenceReadBackToTheMicrosecond) {
    // Between about 4.3e9 and 8.6e9 seconds neighbouring doubles are some 0.95 µs apart, so a
    // stored time can be off by almost half a microsecond. Reading has to round to the nearest
    // microsecond; cutting off the rest could land one too low.
    for (const microseconds sinceReference :
         {microseconds{5'495'777'125'400'000}, microseconds{7'999'999'999'123'457},
          microseconds{-7'999'999'999'654'321}, microseconds{1}}) {
        const Config::TimePoint time = referenceDate + sinceReference;
        // The same time is used as the timestamp and as a date entry, so both ways of writing a
        // time are covered.
        const Config config{"w", "30", time, {{"lastCloudSync", {.dateValue = time}}}, {}};
        EXPECT_EQ(Config::fromJsonText(config.toJsonText()), config)
            << sinceReference.count() << " µs: " << config.toJsonText();
    }
}

}  // namespace
}  // namespace waypointer
