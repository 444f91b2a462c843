/*
 * Stores bookmarks in the preferences and reopens them at start-up. loadBookmarks tries each
 * identifier once, collects those that fail to resolve and hands only these to retryLater, which
 * calls loadBookmarks again from the main queue until none fail or the passes run out.
 */
#include "files/BookmarkManager.hpp"

#include <utility>

#include <nlohmann/json.hpp>

namespace waypointer {

BookmarkManager::BookmarkManager(Bookmarks& bookmarks, PreferencesStore& store, Defaults& defaults,
                                 MainQueue& queue)
    : bookmarks_(bookmarks), store_(store), defaults_(defaults), queue_(queue) {}

void BookmarkManager::saveBookmark(const std::string& path, int identifier) {
    // When creation fails, a bookmark stored earlier under this identifier stays in place.
    if (auto data = bookmarks_.create(path)) {
        store_.setObject(keyFor(identifier), std::move(data));
    }
}

void BookmarkManager::removeBookmark(const std::string& path, int identifier) {
    bookmarks_.stopAccessing(path);
    store_.setObject(keyFor(identifier), std::nullopt);
}

void BookmarkManager::loadBookmarks(const std::vector<int>& identifiers) {
    std::vector<int> failed;
    for (int identifier : identifiers) {
        if (!open(identifier)) {
            failed.push_back(identifier);
        }
    }
    ++passes_;
    // With a limit of 3, passes 1 and 2 schedule a retry for their failures and pass 3 gives up.
    if (!failed.empty() && passes_ < defaults_.bookmarkLoadAttempts().value()) {
        retryLater(std::move(failed));
    }
}

std::string BookmarkManager::keyFor(int identifier) {
    return "bookmark-" + std::to_string(identifier);
}

bool BookmarkManager::open(int identifier) {
    const auto data = store_.objectForKey(keyFor(identifier));
    // Bookmarks are stored as objects; anything else is no bookmark at all.
    if (!data || !data->is_object()) {
        // Counts as success, since trying again would not make a missing bookmark appear.
        return true;
    }
    const auto path = bookmarks_.resolve(*data);
    if (!path) {
        return false;
    }
    bookmarks_.startAccessing(*path);
    return true;
}

void BookmarkManager::retryLater(std::vector<int> identifiers) {
    const auto delay = static_cast<double>(defaults_.bookmarkRetryDelay().value());
    // Handles of retries that have run are dropped before a new one is added, so the list holds
    // pending work only.
    std::erase_if(retries_, [](const ScheduledWork& retry) { return !retry.isPending(); });
    retries_.push_back(queue_.asyncAfter(
        delay, [this, identifiers = std::move(identifiers)] { loadBookmarks(identifiers); }));
}

}  // namespace waypointer
