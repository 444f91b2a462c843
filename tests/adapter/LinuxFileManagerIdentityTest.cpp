#include <gtest/gtest.h>

#include <filesystem>

#include "files/LinuxFileManager.hpp"
#include "tests/unit/support/TemporaryFolder.hpp"

namespace waypointer::testing {

using linux_platform::LinuxFileManager;

namespace {

namespace fs = std::filesystem;

// An item is the same under each of its paths: through linked folders, and through a link to
// it; a link that leads nowhere is an item of its own.
TEST(LinuxFileManagerIdentity, AnItemIsKnownUnderEachOfItsPaths) {
    TemporaryFolder temp;
    temp.write("Documents/thesis.odt", "thesis");
    temp.write("Documents/other.odt", "other");
    fs::create_symlink(temp.path("Documents"), temp.path("Docs"));
    fs::create_symlink(temp.path("Documents/thesis.odt"), temp.path("thesis link"));
    fs::create_symlink(temp.path("nowhere"), temp.path("dangling"));
    fs::create_hard_link(temp.path("Documents/thesis.odt"), temp.path("hard link"));
    const LinuxFileManager files(temp.path("journal"));

    const auto thesis = files.itemIdentity(temp.path("Documents/thesis.odt"));
    ASSERT_TRUE(thesis);
    for (const std::string path : {"Docs/thesis.odt", "thesis link", "hard link"}) {
        EXPECT_EQ(files.itemIdentity(temp.path(path)), thesis) << path;
    }
    EXPECT_NE(files.itemIdentity(temp.path("Documents/other.odt")), thesis);
    const auto dangling = files.itemIdentity(temp.path("dangling"));
    ASSERT_TRUE(dangling);
    EXPECT_NE(dangling, thesis);
    EXPECT_EQ(files.itemIdentity(temp.path("missing")), std::nullopt);
}

}  // namespace
}  // namespace waypointer::testing
