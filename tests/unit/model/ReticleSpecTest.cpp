/*
 * Checks the JSON form of a reticle set and the questions asked of its cells. Decoding is lenient
 * about extra keys but strict about the fields it needs, and a fault in one cell rejects the whole
 * document. Encoding must give text that decodes to an equal set. The remaining tests build sets
 * cell by cell and query their outer cells, where the centre never counts.
 */
#include "model/ReticleSpec.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace waypointer {
namespace {

// Builds a set by calling setAction for each pair in the order given, so a test can fill cells out
// of their usual order.
ReticleSpec specOf(std::int64_t id, std::initializer_list<std::pair<Directional, Action>> cells) {
    ReticleSpec spec(id);
    for (const auto& [d, action] : cells) {
        spec.setAction(d, action);
    }
    return spec;
}

const Action files{"org.gnome.Nautilus", ActionType::app};

TEST(ReticleSpecJson, GoodDocumentsDecodeToTheirCells) {
    // Unknown keys are ignored both beside the cells and inside them, a null cell counts as empty,
    // and the id may be negative or as large as INT64_MAX. Types 0 to 3 stand for app, file,
    // lastApp and runningApp. The escaped slashes in the br cell decode to plain ones.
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

TEST(ReticleSpecJson, ADocumentWithAnyFaultFailsAsAWhole) {
    // The id must be an integer that fits 64 signed bits, so 1.5 and INT64_MAX + 1 both fail. A
    // filled cell needs a text stringValue and a numeric type from 0 to 3. The document before the
    // last has a good t, which does not save it from type 4 in b. The last one is well-formed JSON
    // but for the byte 0xff, which cannot occur in UTF-8.
    const char* cases[] = {
        "",
        "[]",
        "{not json",
        R"({})",
        R"({"id":"0"})",
        R"({"id":1.5})",
        R"({"id":null})",
        R"({"id":9223372036854775808})",
        R"({"id":0,"t":{"type":0}})",
        R"({"id":0,"t":{"stringValue":"a"}})",
        R"({"id":0,"t":{"stringValue":5,"type":0}})",
        R"({"id":0,"t":{"stringValue":"a","type":7}})",
        R"({"id":0,"t":{"stringValue":"a","type":-1}})",
        R"({"id":0,"t":{"stringValue":"a","type":"0"}})",
        R"({"id":0,"t":"org.gnome.Nautilus"})",
        R"({"id":0,"t":{"stringValue":"a","type":0},"b":{"stringValue":"b","type":4}})",
        "{\"id\":0,\"t\":{\"stringValue\":\"\xff\",\"type\":0}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReticleSpec::fromJsonText(text), std::nullopt);
    }
}

TEST(ReticleSpecJson, WritesOnlyFilledCellsAndReadsItsOwnTextBack) {
    const auto spec = specOf(0, {{Directional::t, files},
                                 {Directional::bl, {"/home/u/Documents", ActionType::file}},
                                 {Directional::c, {"", ActionType::lastApp}}});
    // Comparing parsed values leaves the order of keys open; an empty cell written as null would
    // still make them differ.
    const auto json = nlohmann::json::parse(spec.toJsonText());
    EXPECT_EQ(json, nlohmann::json::parse(R"({"id":0,
        "t":{"stringValue":"org.gnome.Nautilus","type":0},
        "bl":{"stringValue":"/home/u/Documents","type":1},
        "c":{"stringValue":"","type":2}})"));
    // The stored text has to stay on one line.
    EXPECT_EQ(spec.toJsonText().find('\n'), std::string::npos);
    EXPECT_EQ(ReticleSpec::fromJsonText(spec.toJsonText()), spec);
    EXPECT_EQ(ReticleSpec::fromJson(spec.toJson()), spec);
}

// The cells are filled br first, yet tl comes out first: the order follows the positions, not the
// order of filling.
TEST(ReticleSpec, OuterActionsSkipEmptyCellsAndTheCentre) {
    const Action folder{"/home/u", ActionType::file};
    const auto spec = specOf(0, {{Directional::br, files},
                                 {Directional::tl, folder},
                                 {Directional::c, {"c", ActionType::app}}});
    EXPECT_EQ(spec.outerActions(), (std::vector<Action>{folder, files}));
}

TEST(ReticleSpec, ContainsAppMatchesAppCellsAndFileCellsForTheFileManager) {
    const auto spec = specOf(0, {{Directional::t, {"/home/u/Music", ActionType::file}},
                                 {Directional::l, {"org.gnome.Evolution", ActionType::app}},
                                 {Directional::r, {"firefox-esr", ActionType::runningApp}},
                                 {Directional::b, {"", ActionType::lastApp}},
                                 {Directional::c, {"org.gnome.TextEditor", ActionType::app}}});
    const std::string fileManager = "org.gnome.Nautilus";
    // No cell names the file manager itself; the file cell at t is what makes this true.
    EXPECT_TRUE(spec.containsApp("org.gnome.Nautilus", fileManager));
    EXPECT_TRUE(spec.containsApp("org.gnome.Evolution", fileManager));
    // A runningApp cell does not count as placing its application, even with the same ID. Likewise
    // the empty text of the lastApp cell must not match an empty ID, and the centre is left out.
    EXPECT_FALSE(spec.containsApp("firefox-esr", fileManager));
    EXPECT_FALSE(spec.containsApp("", fileManager));
    EXPECT_FALSE(spec.containsApp("org.gnome.TextEditor", fileManager));
    // Without a known file manager a file cell places no application.
    EXPECT_FALSE(spec.containsApp("", ""));
}

}  // namespace
}  // namespace waypointer
