/*
 * Feeds whole URL strings to UrlComponents::parse and compares the parts it returns. Text that is
 * not well formed gives an empty result, while a user, port or host left out of a good URL is
 * std::nullopt.
 */
#include "foundation/UrlComponents.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

TEST(UrlComponents, SplitsSchemeHostPathAndDecodedQuery) {
    const auto url = UrlComponents::parse("waypointer://show?appearDist=40&x&name=a%20b");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "waypointer");
    EXPECT_EQ(url->host, "show");
    EXPECT_EQ(url->path, "");
    EXPECT_EQ(url->firstQueryValue("appearDist"), "40");
    EXPECT_TRUE(url->hasQueryItem("x"));
    // An item without an equals sign is present but has no value, so presence and value are asked
    // separately.
    EXPECT_EQ(url->firstQueryValue("x"), std::nullopt);
    EXPECT_EQ(url->firstQueryValue("name"), "a b");
}

TEST(UrlComponents, KeepsTheFirstOfRepeatedItemsAndThePathAfterTheHost) {
    const auto url =
        UrlComponents::parse("waypointer://user@close:1/x/?executing=false&executing=true");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->userInfo, "user");
    EXPECT_EQ(url->port, "1");
    EXPECT_EQ(url->host, "close");
    EXPECT_EQ(url->path, "/x/");
    const auto plain = UrlComponents::parse("waypointer://close");
    EXPECT_EQ(plain->userInfo, std::nullopt);
    EXPECT_EQ(plain->port, std::nullopt);
    EXPECT_EQ(url->firstQueryValue("executing"), "false");
}

TEST(UrlComponents, RejectsWhatIsNotAWellFormedUrl) {
    // The last two fail on their escapes: a percent sign needs two hexadecimal digits after it.
    for (const char* text : {"", "show", "1x://show", "waypointer://sh ow",
                             "waypointer://show?a=%zz", "waypointer://show?a=%4"}) {
        EXPECT_FALSE(UrlComponents::parse(text)) << text;
    }
    // Without the two slashes the text still parses, but no host is set.
    EXPECT_FALSE(UrlComponents::parse("waypointer:show")->host);
}

}  // namespace
}  // namespace waypointer
