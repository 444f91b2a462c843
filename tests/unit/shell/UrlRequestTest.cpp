/*
 * Checks how a URL given to the program is read as a request to show or to close. Reading yields
 * either a request with an empty refusal or no request and a text saying why. One table holds
 * accepted URLs with the values read from them, another refused URLs with part of the reason. The
 * last test takes several URLs at once and looks for the first one refused.
 */
#include "shell/UrlRequest.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

using Kind = UrlRequest::Kind;

TEST(UrlRequest, ReadsShowAndCloseWithTheirQueryItems) {
    struct Case {
        const char* url;
        Kind kind;
        std::optional<float> distance;
        bool perform;
    };
    // A query item that cannot be used does not spoil the request: "40px" is no number, so the
    // distance is left unset rather than read as 40. "%73" decodes to "s", which makes the host
    // "show". With "executing" given twice, the first value counts, and "FALSE" is not "false", so
    // perform stays true.
    const Case cases[] = {
        {"waypointer://show", Kind::show, std::nullopt, true},
        {"waypointer://show?appearDist=40", Kind::show, 40.0f, true},
        {"waypointer://show?appearDist=40px&other", Kind::show, std::nullopt, true},
        {"waypointer://show#anything", Kind::show, std::nullopt, true},
        // Schemes and hosts are case-insensitive; query items are not.
        {"WayPointer://SHOW?appearDist=7", Kind::show, 7.0f, true},
        {"waypointer://%73how", Kind::show, std::nullopt, true},
        {"waypointer://close", Kind::close, std::nullopt, true},
        {"waypointer://close?executing=false", Kind::close, std::nullopt, false},
        {"waypointer://close?executing=FALSE", Kind::close, std::nullopt, true},
        {"waypointer://Close?executing=false&executing=true", Kind::close, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto reading = UrlRequest::read(c.url);
        // Stops the test here on a refusal, since the lines below dereference the request.
        ASSERT_TRUE(reading.request) << c.url << ": " << reading.refusal;
        EXPECT_TRUE(reading.refusal.empty()) << c.url;
        EXPECT_EQ(reading.request->kind, c.kind) << c.url;
        EXPECT_EQ(reading.request->displayDistance, c.distance) << c.url;
        EXPECT_EQ(reading.request->perform, c.perform) << c.url;
    }
}

TEST(UrlRequest, RefusesEverythingElseSayingWhy) {
    struct Case {
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {"http://show", "only waypointer: URLs"},
        {"file://show", "only waypointer: URLs"},
        {"waypointer-x://show", "only waypointer: URLs"},
        {"waypointer://evil@show:99", "no user and no port"},
        {"waypointer://evil@show", "no user and no port"},
        {"waypointer://show:", "no user and no port"},
        {"waypointer:show", "names no request"},
        {"waypointer:", "names no request"},
        {"waypointer:///show", "names no request"},
        {"waypointer://show/", "nothing may follow"},
        {"waypointer://close/x", "nothing may follow"},
        {"waypointer://open", "knows no request \"open\""},
        {"waypointer://sh%00ow", "knows no request \"sh\\x00ow\""},
        {"waypointer://show%0a", "knows no request \"show\\x0a\""},
        {"waypointer://show ", "not a well-formed URL"},
        {"waypointer://r\xe9sum\xe9", "not a well-formed URL"},
        {"waypointer://show?a=%zz", "not a well-formed URL"},
        {"show", "not a well-formed URL"},
        {"", "not a well-formed URL"},
    };
    for (const auto& c : cases) {
        const auto reading = UrlRequest::read(c.url);
        EXPECT_FALSE(reading.request) << c.url;
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << reading.refusal;
    }
    // The refusal quotes what was given, with bytes a terminal would act on escaped.
    EXPECT_EQ(UrlRequest::read("http://show").refusal.rfind("the request \"http://show\"", 0), 0u);
    EXPECT_NE(UrlRequest::read("a\x1b[2Jb").refusal.find("\"a\\x1b[2Jb\""), std::string::npos);
    // The refusal quotes the URL, so a URL of 10000 characters has to be cut for the text to stay
    // below 400.
    const std::string longest(10000, 'x');
    EXPECT_LT(UrlRequest::read(longest).refusal.size(), 400u);
}

TEST(UrlRequest, TheFirstRefusalOfSeveral) {
    EXPECT_EQ(UrlRequest::firstRefusal({"waypointer://show", "waypointer://close"}), std::nullopt);
    const auto refusal =
        UrlRequest::firstRefusal({"waypointer://show", "http://show", "waypointer://x"});
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("http://show"), std::string::npos) << *refusal;
}

}  // namespace
}  // namespace waypointer
