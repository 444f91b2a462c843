/*
 * Stores each key's text in a file of its own and turns folder events into key changes. Reads and
 * writes go straight to the disk, with no cache between. The first observer starts the GIO monitor
 * and cancelling the last one stops it; an event runs from folderChanged through reportChangeOf to
 * the observers. GIO delivers events through the main context of the thread that started the
 * monitor, so that loop must run for changes to be seen.
 */
#include "settings/SyncFolderStore.hpp"

#include <gio/gio.h>

#include <system_error>

#include "foundation/AtomicFile.hpp"
#include "foundation/UserFolders.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view documentExtension = ".json";

std::string baseName(GFile* file) {
    if (!file) {
        // An empty name is dropped later by reportChangeOf, so callers need no check of their own.
        return {};
    }
    const GCharPtr name(g_file_get_basename(file));
    return name ? std::string(name.get()) : std::string();
}

// Written in place, created, removed, or renamed into or out of place: a rename names the
// file's new name as the other file.
bool changesContents(GFileMonitorEvent event) {
    switch (event) {
        // This hint comes after a series of writes; the plain CHANGED event falls to the default,
        // so a file written in pieces is not reported for each piece.
        case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
        case G_FILE_MONITOR_EVENT_CREATED:
        case G_FILE_MONITOR_EVENT_DELETED:
        case G_FILE_MONITOR_EVENT_MOVED_IN:
        case G_FILE_MONITOR_EVENT_MOVED_OUT:
        case G_FILE_MONITOR_EVENT_RENAMED:
            return true;
        default:
            return false;
    }
}

void folderChanged(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event,
                   gpointer store) {
    if (!changesContents(event)) {
        return;
    }
    auto report = [store](const std::string& name) {
        static_cast<SyncFolderStore*>(store)->reportChangeOf(name);
    };
    report(baseName(file));
    // Either name may hold a key. When "a.tmp" is renamed to "a.json", the first report is dropped
    // and the second gives the key "a"; the other way round, the first one tells that "a" is gone.
    if (event == G_FILE_MONITOR_EVENT_RENAMED) {
        report(baseName(otherFile));
    }
}

}  // namespace

SyncFolderStore::SyncFolderStore(fs::path folder, Log& log)
    : folder_(std::move(folder)), log_(log) {}

SyncFolderStore::~SyncFolderStore() {
    stopWatching();
}

fs::path SyncFolderStore::defaultFolder() {
    return userFolder("XDG_CONFIG_HOME", ".config") / "waypointer" / "sync";
}

fs::path SyncFolderStore::fileFor(const std::string& key) const {
    // The extension is appended rather than replaced, so a key with dots stays whole: "a.b"
    // becomes "a.b.json".
    return folder_ / (key + std::string(documentExtension));
}

// An empty result stands for a file without contents to give as well as for a failed read; only
// the failure is logged.
std::optional<std::string> SyncFolderStore::stringForKey(const std::string& key) const {
    try {
        return readFileContents(fileFor(key));
    } catch (const std::system_error& error) {
        log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot read " +
                                        fileFor(key).string() + ": " + error.code().message());
        return std::nullopt;
    }
}

// The result is the error text: nullopt means that the write succeeded.
std::optional<std::string> SyncFolderStore::setString(const std::string& key,
                                                      const std::string& text) {
    try {
        fs::create_directories(folder_);
        replaceFileContents(fileFor(key), text);
        return std::nullopt;
    } catch (const std::system_error& error) {
        return fileFor(key).string() + ": " + error.what();
    }
}

Subscription SyncFolderStore::observeChanges(Observer observer) {
    // Must be tested before the observer is added, since the list is never empty afterwards.
    if (observers_->empty()) {
        startWatching();
    }
    auto registration = std::make_shared<Subscription>(observers_->add(std::move(observer)));
    // The subscription may outlive the store. The weak pointer then no longer locks, and the
    // short-circuit keeps stopWatching from being called on a destroyed object. The registration
    // is cancelled first, or the list would still count this observer and the watch would not end.
    return Subscription([this, registration, observers = std::weak_ptr(observers_)] {
        registration->cancel();
        if (const auto list = observers.lock(); list && list->empty()) {
            stopWatching();
        }
    });
}

void SyncFolderStore::startWatching() {
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    const GObjectPtr<GFile> folder(g_file_new_for_path(folder_.c_str()));
    GError* error = nullptr;
    // Without WATCH_MOVES, GIO would report renames as deletions and creations instead of the
    // moved and renamed events that changesContents lists.
    monitor_ = g_file_monitor_directory(folder.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
    const GErrorPtr failure(error);
    if (!monitor_) {
        log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot watch the sync folder " +
                                        folder_.string() + ": " +
                                        (failure ? failure->message : "unknown error"));
        // The observer stays registered, but the monitor tells it nothing; watching is tried again
        // when an observer is next added to an empty list.
        return;
    }
    changedHandler_ = g_signal_connect(monitor_, "changed", G_CALLBACK(folderChanged), this);
}

void SyncFolderStore::stopWatching() {
    // Lets the last cancellation and the destructor both call this, also after a failed start.
    if (!monitor_) {
        return;
    }
    // The handler holds a bare pointer to this store, so it is disconnected before the monitor is
    // cancelled and released.
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_file_monitor_cancel(monitor_);
    g_object_unref(monitor_);
    monitor_ = nullptr;
}

void SyncFolderStore::reportChangeOf(const std::string& fileName) {
    // The size test drops a bare ".json", whose key would be empty. "volume.json" has 11
    // characters, and 11 - 5 leaves the 6 of "volume".
    if (fileName.size() <= documentExtension.size() || !fileName.ends_with(documentExtension)) {
        return;
    }
    const CloudStoreChange change{CloudStoreChange::serverChange,
                                  {fileName.substr(0, fileName.size() - documentExtension.size())}};
    observers_->forEach([&change](const Observer& observer) { observer(change); });
}

}  // namespace waypointer::linux_platform
