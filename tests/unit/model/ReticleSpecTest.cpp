/*
 * Checks ReticleSpec without a store or a model: decoding JSON into cells, encoding it again, and
 * the queries over the cells. Decoding has three outcomes that the tests keep apart: a bad
 * document or id rejects the whole set, a malformed cell is dropped and reported, and a cell of an
 * unknown kind is hidden but written back unchanged. Expected values are mostly built through
 * specOf, so that they do not depend on the decoder under test.
 */
#include "model/ReticleSpec.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace waypointer {
namespace {

// Builds a set through setAction alone. A position listed twice would end up with its last action,
// because setting a cell replaces what it held.
ReticleSpec specOf(std::int64_t id, std::initializer_list<std::pair<Directional, Action>> cells) {
    ReticleSpec spec(id);
    for (const auto& [d, action] : cells) {
        spec.setAction(d, action);
    }
    return spec;
}

const Action files{"org.gnome.Nautilus", ActionType::app};

TEST(ReticleSpecJson, GoodDocumentsDecodeToTheirCells) {
    // The cases cover unknown extra keys, keys in any order, a negative id, the largest 64-bit id
    // and a null cell, which reads as empty.
    const std::pair<const char*, ReticleSpec> cases[] = {
        {R"({"id":0})", ReticleSpec(0)},
        // A set stored on another platform carries that platform's identifiers.
        {R"({"id":-7,"extra":[1,2],"t":{"stringValue":"com.apple.finder","type":0,"x":1}})",
         specOf(-7, {{Directional::t, {"com.apple.finder", ActionType::app}}})},
        {R"({"c":{"stringValue":"","type":2},"id":1,"br":{"stringValue":"\/Users\/a b","type":1}})",
         specOf(1, {{Directional::c, {"", ActionType::lastApp}},
                    {Directional::br, {"/Users/a b", ActionType::file}}})},
        {R"({"id":9223372036854775807,"l":{"stringValue":"x","type":3}})",
         specOf(INT64_MAX, {{Directional::l, {"x", ActionType::runningApp}}})},
        {R"({"id":2,"t":null})", ReticleSpec(2)},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReticleSpec::fromJsonText(text), expected);
    }
}

TEST(ReticleSpecJson, TextThatIsNoSetOrHasNoIdFailsAsAWhole) {
    // The id has to be an integer that fits std::int64_t: 9223372036854775808 is one more than the
    // maximum and fails. The last case has a good id, but the byte 0xff is not valid UTF-8, so the
    // text as a whole does not parse.
    const char* cases[] = {
        "",
        "[]",
        "{not json",
        R"({})",
        R"({"id":"0"})",
        R"({"id":1.5})",
        R"({"id":null})",
        R"({"id":9223372036854775808})",
        R"({"t":{"stringValue":"a","type":0}})",
        "{\"id\":0,\"t\":{\"stringValue\":\"\xff\",\"type\":0}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReticleSpec::fromJsonText(text), std::nullopt);
    }
}

TEST(ReticleSpecJson, AMalformedCellIsLeftOutAloneAndNamed) {
    // The type must be an integer in range: 1.0 parses as a floating-point number, and
    // 18446744073709551615 is 2^64 - 1. Both make the cell malformed, not one of an unknown kind.
    const char* cases[] = {
        R"({"id":0,"t":{"type":0}})",
        R"({"id":0,"t":{"stringValue":"a"}})",
        R"({"id":0,"t":{"stringValue":5,"type":0}})",
        R"({"id":0,"t":{"stringValue":"a","type":"0"}})",
        R"({"id":0,"t":{"stringValue":"a","type":1.0}})",
        R"({"id":0,"t":{"stringValue":"a","type":18446744073709551615}})",
        R"({"id":0,"t":"org.gnome.Nautilus"})",
        R"({"id":0,"t":[]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto withNeighbour = nlohmann::json::parse(text);
        // A good cell next to the bad one shows that the damage stays local: b must survive, and
        // the skipped list must name t and nothing else.
        withNeighbour["b"] = {{"stringValue", "b"}, {"type", 0}};
        std::vector<Directional> skipped;
        EXPECT_EQ(ReticleSpec::fromJson(withNeighbour, &skipped),
                  specOf(0, {{Directional::b, {"b", ActionType::app}}}));
        EXPECT_EQ(skipped, std::vector<Directional>{Directional::t});
    }
}

TEST(ReticleSpecJson, ACellOfAnUnknownKindShowsNothingAndIsWrittenBackAsItCame) {
    // The l cell has no stringValue at all. With the unknown type -1 that is accepted, whereas a
    // type 0 cell lacking it counts as malformed.
    const auto stored = nlohmann::json::parse(R"({"id":3,
        "t":{"stringValue":"a","type":0},
        "r":{"type":4,"stringValue":"https://example.org","label":{"x":[1,2.5,null]}},
        "l":{"type":-1},
        "c":{"type":7,"stringValue":"c"}})");
    std::vector<Directional> skipped;
    auto spec = ReticleSpec::fromJson(stored, &skipped);
    ASSERT_TRUE(spec);
    // Unknown kinds are not reported as skipped, since nothing of them is lost.
    EXPECT_TRUE(skipped.empty());
    for (Directional d : {Directional::r, Directional::l, Directional::c}) {
        EXPECT_EQ(spec->actionAt(d), std::nullopt) << nameOf(d);
    }
    EXPECT_EQ(spec->outerActions(), (std::vector<Action>{{"a", ActionType::app}}));
    EXPECT_EQ(spec->toJson(), stored);
    // Equality also covers the hidden cells, which have to survive the trip through text.
    EXPECT_EQ(ReticleSpec::fromJsonText(spec->toJsonText()), spec);

    // Setting the cell, even to empty, replaces what it held.
    spec->setAction(Directional::r, std::nullopt);
    spec->setAction(Directional::l, Action{"l", ActionType::lastApp});
    auto expected = stored;
    // Clearing r removes its key entirely, and l now holds just the two fields of a known action;
    // nothing of the old raw cells is merged in.
    expected.erase("r");
    expected["l"] = {{"stringValue", "l"}, {"type", 2}};
    EXPECT_EQ(spec->toJson(), expected);
}

TEST(ReticleSpecJson, WritesOnlyFilledCellsAndReadsItsOwnTextBack) {
    const auto spec = specOf(0, {{Directional::t, files},
                                 {Directional::bl, {"/home/u/Documents", ActionType::file}},
                                 {Directional::c, {"", ActionType::lastApp}}});
    const auto json = nlohmann::json::parse(spec.toJsonText());
    EXPECT_EQ(json, nlohmann::json::parse(R"({"id":0,
        "t":{"stringValue":"org.gnome.Nautilus","type":0},
        "bl":{"stringValue":"/home/u/Documents","type":1},
        "c":{"stringValue":"","type":2}})"));
    // The text form has to stay on a single line.
    EXPECT_EQ(spec.toJsonText().find('\n'), std::string::npos);
    EXPECT_EQ(ReticleSpec::fromJsonText(spec.toJsonText()), spec);
    EXPECT_EQ(ReticleSpec::fromJson(spec.toJson()), spec);
}

TEST(ReticleSpec, OuterActionsSkipEmptyCellsAndTheCentre) {
    const Action folder{"/home/u", ActionType::file};
    const auto spec = specOf(0, {{Directional::br, files},
                                 {Directional::tl, folder},
                                 {Directional::c, {"c", ActionType::app}}});
    // The cells were set as br, then tl, but come back as tl, then br: the order follows the
    // position, not the order of setting.
    EXPECT_EQ(spec.outerActions(), (std::vector<Action>{folder, files}));
}

TEST(ReticleSpec, ContainsAppMatchesAppCellsAndFileCellsForTheFileManager) {
    const auto spec = specOf(0, {{Directional::t, {"/home/u/Music", ActionType::file}},
                                 {Directional::l, {"org.gnome.Evolution", ActionType::app}},
                                 {Directional::r, {"firefox-esr", ActionType::runningApp}},
                                 {Directional::b, {"", ActionType::lastApp}},
                                 {Directional::c, {"org.gnome.TextEditor", ActionType::app}}});
    const std::string fileManager = "org.gnome.Nautilus";
    // No cell names the file manager. It is found because t holds a file, and file cells count for
    // the id passed as the second argument.
    EXPECT_TRUE(spec.containsApp("org.gnome.Nautilus", fileManager));
    EXPECT_TRUE(spec.containsApp("org.gnome.Evolution", fileManager));
    // A runningApp cell does not match even with an equal id, and neither does the lastApp cell
    // with its empty id below. The text editor is missed because it sits in the centre.
    EXPECT_FALSE(spec.containsApp("firefox-esr", fileManager));
    EXPECT_FALSE(spec.containsApp("", fileManager));
    EXPECT_FALSE(spec.containsApp("org.gnome.TextEditor", fileManager));
    // Without a known file manager a file cell places no application.
    EXPECT_FALSE(spec.containsApp("", ""));
}

}  // namespace
}  // namespace waypointer
