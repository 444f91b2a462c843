/*
 * Runs a BookmarkManager against a fake bookmark service, an in-memory preferences store and a
 * queue with a virtual clock. Tests seed the store under keys such as bookmark-1, load a list of
 * identifiers and then read what the fakes recorded: paths resolved, started or stopped, and work
 * still pending. A load makes its first pass at once and puts a later one on the queue, so a retry
 * is seen only after the clock is advanced.
 */
#include "files/BookmarkManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/FakeBookmarks.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

namespace waypointer::testing {
namespace {

using Paths = std::vector<std::string>;

nlohmann::json bookmarkData(const std::string& path) {
    return {{"path", path}};
}

// The moments, relative to the load, at which the path's bookmark is resolved within a minute.
std::vector<double> resolveTimes(FakeMainQueue& queue, BookmarkManager& manager,
                                 const FakeBookmarks& bookmarks, const std::string& path,
                                 const std::vector<int>& identifiers) {
    const auto attempts = [&] {
        return std::count(bookmarks.resolveAttempts.begin(), bookmarks.resolveAttempts.end(), path);
    };
    const double start = queue.now();
    // Attempts from before the load stay in the fake's record, so they are counted first and left
    // out of the result.
    auto seen = attempts();
    manager.loadBookmarks(identifiers);
    std::vector<double> times;
    // The clock is sampled every half second, so a time is when an attempt was noticed. Delays in
    // whole seconds fall exactly on a sample: a retry after 5 seconds is reported as 5.
    for (; queue.now() - start < 60; queue.advance(0.5)) {
        for (; seen < attempts(); ++seen) {
            times.push_back(queue.now() - start);
        }
    }
    return times;
}

class BookmarkManagerTest : public ::testing::Test {
protected:
    std::vector<double> resolveTimes(const std::string& path, const std::vector<int>& identifiers) {
        // The qualified name is needed because this member hides the free function it calls.
        return testing::resolveTimes(queue, manager, bookmarks, path, identifiers);
    }

    // The order matters: the manager is built from the four members above it, and being last it is
    // destroyed first, while the queue holding its retries still exists.
    MemoryPreferencesStore store;
    FakeMainQueue queue;
    Defaults defaults{store, queue};
    FakeBookmarks bookmarks;
    BookmarkManager manager{bookmarks, store, defaults, queue};
};

TEST_F(BookmarkManagerTest, SavingStoresTheBookmarkUnderTheIdentifier) {
    manager.saveBookmark("/home/u/Documents", 17);
    EXPECT_EQ(store.objectForKey("bookmark-17"), bookmarkData("/home/u/Documents"));
}

TEST_F(BookmarkManagerTest, AnItemThatCannotBeBookmarkedStoresNothing) {
    bookmarks.unbookmarkable = {"/gone"};
    manager.saveBookmark("/gone", 3);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(BookmarkManagerTest, RemovingEndsAccessAndForgetsTheBookmark) {
    store.seed("bookmark-4", bookmarkData("/home/u/Music"));
    manager.removeBookmark("/home/u/Music", 4);
    EXPECT_EQ(bookmarks.stopped, Paths{"/home/u/Music"});
    EXPECT_FALSE(store.objectForKey("bookmark-4"));
}

TEST_F(BookmarkManagerTest, LoadingOpensWhatResolvesAndRetriesOnlyTheRest) {
    store.seed("bookmark-0", bookmarkData("/a"));
    store.seed("bookmark-1", bookmarkData("/mnt/usb"));
    store.seed("bookmark-3", "not a bookmark");
    store.seed("bookmark-4", bookmarkData("/b"));
    bookmarks.resolvable = {"/a", "/b"};

    // Identifier 2 has nothing stored and 3 holds a string instead of an object, so neither leads
    // to an attempt. With no settings stored there are three passes, five seconds apart.
    EXPECT_EQ(resolveTimes("/mnt/usb", {0, 1, 2, 3, 4}), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(bookmarks.started, (Paths{"/a", "/b"}));
    EXPECT_EQ(bookmarks.resolveAttempts, (Paths{"/a", "/mnt/usb", "/b", "/mnt/usb", "/mnt/usb"}));
}

TEST_F(BookmarkManagerTest, ABookmarkThatResolvesOnARetryIsOpenedThen) {
    store.seed("bookmark-1", bookmarkData("/mnt/usb"));
    manager.loadBookmarks({1});
    bookmarks.resolvable = {"/mnt/usb"};
    queue.advance(5);
    EXPECT_EQ(bookmarks.started, Paths{"/mnt/usb"});
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(BookmarkManagerTest, NothingIsScheduledWhenNothingFails) {
    store.seed("bookmark-0", bookmarkData("/a"));
    bookmarks.resolvable = {"/a"};
    // Identifiers 1 and 2 have no bookmark. That is not a failure, so they cause no retry.
    manager.loadBookmarks({0, 1, 2});
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(bookmarks.started, Paths{"/a"});
}

TEST_F(BookmarkManagerTest, PassesAndDelayComeFromTheSettings) {
    const struct {
        const char* name;
        // An empty optional leaves its key out of the store, as the delay of the single pass does.
        std::optional<int> attempts;
        std::optional<int> delay;
        std::vector<double> expected;
    } cases[] = {
        {"stored zeros mean the defaults", 0, 0, {0, 5, 10}},
        {"a single pass", 1, {}, {0}},
        {"two passes ten seconds apart", 2, 10, {0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferencesStore seeded;
        if (c.attempts) {
            seeded.seed("bookmarkLoadAttempts", *c.attempts);
        }
        if (c.delay) {
            seeded.seed("bookmarkRetryDelay", *c.delay);
        }
        seeded.seed("bookmark-1", bookmarkData("/mnt/usb"));
        FakeMainQueue clock;
        Defaults settings{seeded, clock};
        FakeBookmarks unresolved;
        BookmarkManager loader{unresolved, seeded, settings, clock};
        EXPECT_EQ(testing::resolveTimes(clock, loader, unresolved, "/mnt/usb", {1}), c.expected);
    }
}

// A retry calls back into the manager: it must not outlive it.
TEST_F(BookmarkManagerTest, ARetryStillScheduledWhenTheManagerGoesIsCancelled) {
    store.seed("bookmark-1", bookmarkData("/mnt/usb"));
    {
        BookmarkManager loader{bookmarks, store, defaults, queue};
        loader.loadBookmarks({1});
        EXPECT_EQ(queue.pendingCount(), 1u);
    }
    // Destroying the loader has to withdraw the retry from the queue, which lives on.
    EXPECT_EQ(queue.pendingCount(), 0u);
    queue.advance(60);
    EXPECT_EQ(bookmarks.resolveAttempts, Paths{"/mnt/usb"});
}

TEST_F(BookmarkManagerTest, PassesCountOverTheWholeRun) {
    store.seed("bookmark-1", bookmarkData("/mnt/usb"));
    // This uses up the three default passes, so the load after it has none left to schedule
    // although the path still does not resolve.
    resolveTimes("/mnt/usb", {1});
    manager.loadBookmarks({1});
    EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
}  // namespace waypointer::testing
