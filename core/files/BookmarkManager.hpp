#pragma once

#include <string>
#include <vector>

#include "foundation/ScheduledWork.hpp"
#include "platform/Bookmarks.hpp"
#include "platform/MainQueue.hpp"
#include "platform/PreferencesStore.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// Keeps the program's access to the files and folders the user chose for cells. Each choice
// is stored under "bookmark-" plus the identifier of the position that chose it. Lives for
// the whole run; a retry still scheduled when it goes is cancelled.
class BookmarkManager {
public:
    BookmarkManager(Bookmarks& bookmarks, PreferencesStore& store, Defaults& defaults,
                    MainQueue& queue);
    BookmarkManager(const BookmarkManager&) = delete;
    BookmarkManager& operator=(const BookmarkManager&) = delete;

    // Stores nothing when the item cannot be bookmarked.
    void saveBookmark(const std::string& path, int identifier);
    void removeBookmark(const std::string& path, int identifier);
    // Reopens the stored bookmarks. Those that cannot be resolved yet (a volume still being
    // mounted, say) are tried again after `bookmarkRetryDelay` seconds, up to
    // `bookmarkLoadAttempts` passes over the whole run.
    void loadBookmarks(const std::vector<int>& identifiers);

private:
    static std::string keyFor(int identifier);
    // Answers false when stored data could not be resolved; no data is nothing to open.
    bool open(int identifier);
    void retryLater(std::vector<int> identifiers);

    Bookmarks& bookmarks_;
    PreferencesStore& store_;
    Defaults& defaults_;
    MainQueue& queue_;
    // Grows for the whole run, so only the start-up load and its retries schedule more.
    int passes_ = 0;
    std::vector<ScheduledWork> retries_;
};

}  // namespace waypointer
