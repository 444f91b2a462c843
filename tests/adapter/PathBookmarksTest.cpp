/*
 * Checks that a bookmark made from a path can be stored as JSON and turned back into a path later,
 * even after the home folder has moved. Each test gets a fresh temporary tree with a home folder
 * and a drive folder, and HOME points into that tree while the test runs. Tests create bookmarks,
 * change the tree or HOME, then resolve and compare with the path expected now.
 */
#include "files/PathBookmarks.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using nlohmann::json;
using waypointer::linux_platform::PathBookmarks;
namespace fs = std::filesystem;

namespace {

class PathBookmarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = "/tmp/waypointer-bookmarks-XXXXXX";
        // mkdtemp replaces the X's inside the string itself, so the buffer must be writable and
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Through a link, so that canonical paths differ from the ones handed in.
        root_ = pattern;
        fs::create_directory_symlink(root_, root_.string() + "-link");
        // The old value has to be read before useHome overwrites it. An empty optional records
        // that HOME was not set at all, which TearDown restores with unsetenv.
        if (const char* home = std::getenv("HOME")) {
            savedHome_ = home;
        }
        useHome(root_ / "home");
        fs::create_directories(root_ / "home" / "Documents");
        fs::create_directories(root_ / "Volumes" / "Drive");
    }
    void TearDown() override {
        if (savedHome_) {
            setenv("HOME", savedHome_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        fs::remove(root_.string() + "-link");
        fs::remove_all(root_);
    }

    void useHome(const fs::path& home) { setenv("HOME", home.c_str(), 1); }
    // Swaps the root for its link by text alone: root_/home/Documents becomes
    // root_-link/home/Documents. The argument must lie under root_.
    fs::path viaLink(const fs::path& inRoot) const {
        return fs::path(root_.string() + "-link") / inRoot.lexically_relative(root_);
    }

    PathBookmarks bookmarks_;
    fs::path root_;
    std::optional<std::string> savedHome_;
};

TEST_F(PathBookmarksTest, FindsTheItemAgainByItsCanonicalPath) {
    const fs::path inHome = root_ / "home" / "Documents" / "report.pdf";
    const fs::path outside = root_ / "Volumes" / "Drive";
    std::ofstream(inHome) << "report";

    const auto homeBookmark = bookmarks_.create(viaLink(inHome));
    // Appending an empty part adds a trailing slash, which the stored path must not keep.
    const auto outsideBookmark = bookmarks_.create(viaLink(outside) / "");

    ASSERT_TRUE(homeBookmark && outsideBookmark);
    EXPECT_EQ(*homeBookmark,
              (json{{"path", inHome.string()}, {"homeRelativePath", "Documents/report.pdf"}}));
    EXPECT_EQ(*outsideBookmark, (json{{"path", outside.string()}}));
    EXPECT_EQ(bookmarks_.resolve(*homeBookmark), inHome.string());
    EXPECT_EQ(bookmarks_.resolve(*outsideBookmark), outside.string());
    EXPECT_TRUE(bookmarks_.startAccessing(inHome));
    bookmarks_.stopAccessing(inHome);
}

TEST_F(PathBookmarksTest, FollowsAHomeFolderThatMoved) {
    const auto document = bookmarks_.create(root_ / "home" / "Documents");
    const auto home = bookmarks_.create(root_ / "home");
    ASSERT_TRUE(document && home);

    // Both stored absolute paths are now dead, so only the part relative to home, joined to the
    // new HOME, can lead to the items.
    fs::rename(root_ / "home", root_ / "renamed-home");
    useHome(root_ / "renamed-home");

    EXPECT_EQ(bookmarks_.resolve(*document), (root_ / "renamed-home" / "Documents").string());
    EXPECT_EQ(bookmarks_.resolve(*home), (root_ / "renamed-home").string());
}

TEST_F(PathBookmarksTest, WhatIsNotThereDoesNotResolve) {
    const fs::path drive = root_ / "Volumes" / "Drive";
    const auto bookmark = bookmarks_.create(drive);
    ASSERT_TRUE(bookmark);

    fs::remove(drive);  // the drive is unmounted

    EXPECT_EQ(bookmarks_.resolve(*bookmark), std::nullopt);
    EXPECT_FALSE(bookmarks_.startAccessing(drive));
    EXPECT_EQ(bookmarks_.create(drive), std::nullopt);
    EXPECT_EQ(bookmarks_.create(""), std::nullopt);
}

TEST_F(PathBookmarksTest, MalformedDataDoesNotResolve) {
    const std::string existing = (root_ / "home" / "Documents").string();
    // The "/missing" entries force the home-relative part to decide. Joining "/etc" to a path
    // replaces it, and joining "" gives the home folder itself; both would name existing folders,
    // so they have to be refused by their form.
    const std::vector<json> malformed = {
        json(),
        json("/tmp"),
        json::array({existing}),
        json::object(),
        json{{"path", 7}},
        json{{"path", "home/Documents"}},
        json{{"path", existing}, {"homeRelativePath", 7}},
        json{{"path", "/missing"}, {"homeRelativePath", "../../etc"}},
        json{{"path", "/missing"}, {"homeRelativePath", "/etc"}},
        json{{"path", "/missing"}, {"homeRelativePath", ""}},
    };
    for (const json& data : malformed) {
        EXPECT_EQ(bookmarks_.resolve(data), std::nullopt) << data.dump();
    }
}

}  // namespace
