/*
 * Keeps the text under each key in a file of one folder and turns changes to those files into
 * reports for the observers. Control comes in from the GLib main loop: the C callbacks turn their
 * user data back into the store and call its public methods, which lead to reportChangeOf.
 * Watching starts with the first observer and ends when the last one cancels. The folder has
 * either a monitor or a poll timer, and the parent's monitor sets that up anew or takes it down as
 * the folder comes and goes. Callbacks hold a plain pointer to the store, so stopWatching must run
 * before it is destroyed.
 */
#include "settings/SyncFolderStore.hpp"

#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdint>
#include <set>
#include <system_error>

#include "foundation/AtomicFile.hpp"
#include "foundation/UserFolders.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view documentExtension = ".json";
// Serves both as the poll interval and as the wait before a vanished folder is told to the user.
constexpr unsigned pollSeconds = 3;

// statfs f_type of the file systems whose other clients' writes inotify does not report:
// NFS, SMB, CIFS, SMB2 and FUSE (sshfs and other network mounts).
constexpr std::uint32_t unwatchableFileSystems[] = {0x6969, 0x517B, 0xFF534D42, 0xFE534D42,
                                                    0x65735546};

// The strict comparison refuses a file named just ".json", whose key would be empty: its 5
// characters are not more than 5, while "a.json" has 6.
bool isDocument(const std::string& fileName) {
    return fileName.size() > documentExtension.size() && fileName.ends_with(documentExtension);
}

// GIO passes no other file for most events; the empty name returned then is no document, so
// reportChangeOf drops it.
std::string baseName(GFile* file) {
    if (!file) {
        return {};
    }
    const GCharPtr name(g_file_get_basename(file));
    return name ? std::string(name.get()) : std::string();
}

// A void pointer may only be cast back to the type it was made from, so what is registered as user
// data must be a SyncFolderStore pointer.
SyncFolderStore& storeOf(gpointer store) {
    return *static_cast<SyncFolderStore*>(store);
}

// Written in place, created, removed, or renamed into or out of place: a rename names the
// file's new name as the other file.
bool changesContents(GFileMonitorEvent event) {
    // A write still in progress falls to the default; the hint that its changes are done follows.
    switch (event) {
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
    storeOf(store).reportChangeOf(baseName(file));
    // A rename touches two keys: the old name lost its document and the new one gained it. When a
    // temporary without the extension is renamed to "a.json", only the second call reports.
    if (event == G_FILE_MONITOR_EVENT_RENAMED) {
        storeOf(store).reportChangeOf(baseName(otherFile));
    }
}

void parentChanged(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event,
                   gpointer store) {
    switch (event) {
        case G_FILE_MONITOR_EVENT_CREATED:
        case G_FILE_MONITOR_EVENT_MOVED_IN:
            storeOf(store).parentEntryChanged(baseName(file), true);
            break;
        case G_FILE_MONITOR_EVENT_DELETED:
        case G_FILE_MONITOR_EVENT_MOVED_OUT:
            storeOf(store).parentEntryChanged(baseName(file), false);
            break;
        case G_FILE_MONITOR_EVENT_RENAMED:
            // Renaming "sync" to "sync.old" disarms the folder here, and the next call ignores the
            // new name; renaming it back works the other way round.
            storeOf(store).parentEntryChanged(baseName(file), false);
            storeOf(store).parentEntryChanged(baseName(otherFile), true);
            break;
        default:
            break;
    }
}

gboolean pollDue(gpointer store) {
    storeOf(store).poll();
    return G_SOURCE_CONTINUE;
}

gboolean goneCheckTimer(gpointer store) {
    storeOf(store).goneCheckDue();
    return G_SOURCE_REMOVE;
}

// Returns a monitor the caller owns and must give to releaseMonitor, or null with the reason in
// `failure`. `handler` is set only on success.
GFileMonitor* monitorFolder(const fs::path& path, GCallback callback, gpointer store,
                            unsigned long& handler, std::string& failure) {
    const GObjectPtr<GFile> folder(g_file_new_for_path(path.c_str()));
    GError* error = nullptr;
    GFileMonitor* monitor =
        g_file_monitor_directory(folder.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
    // Wrapped only after the call, since the wrapper takes the value the pointer has at that
    // moment.
    const GErrorPtr reason(error);
    if (!monitor) {
        failure = reason ? reason->message : "unknown error";
        return nullptr;
    }
    handler = g_signal_connect(monitor, "changed", callback, store);
    return monitor;
}

// Disconnects first, so that no event reaches the store even if something else still holds the
// monitor. Clearing the caller's pointer makes a second call harmless.
void releaseMonitor(GFileMonitor*& monitor, unsigned long handler) {
    if (!monitor) {
        return;
    }
    g_signal_handler_disconnect(monitor, handler);
    g_file_monitor_cancel(monitor);
    g_object_unref(monitor);
    monitor = nullptr;
}

// GLib never gives out 0 as a source id, so 0 marks a timer that is not running.
void removeSource(unsigned& source) {
    if (source != 0) {
        g_source_remove(source);
        source = 0;
    }
}

long long nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

}  // namespace

// A folder given with a trailing slash is still named by its last component.
SyncFolderStore::SyncFolderStore(fs::path folder, Log& log, UserAlerts& alerts, Watching watching)
    : folder_(folder.has_filename() ? std::move(folder) : folder.parent_path()),
      log_(log),
      alerts_(alerts),
      watching_(watching) {}

SyncFolderStore::~SyncFolderStore() {
    stopWatching();
}

fs::path SyncFolderStore::defaultFolder() {
    return userFolder("XDG_CONFIG_HOME", ".config") / "waypointer" / "sync";
}

bool SyncFolderStore::othersWritesGoUnseen(const fs::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) {
        return false;
    }
    // The width and sign of f_type differ between platforms; cut to 32 bits, 0xFF534D42 also
    // matches where it arrives sign-extended.
    const auto type = static_cast<std::uint32_t>(info.f_type);
    for (std::uint32_t unwatchable : unwatchableFileSystems) {
        if (type == unwatchable) {
            return true;
        }
    }
    return false;
}

fs::path SyncFolderStore::fileFor(const std::string& key) const {
    return folder_ / (key + std::string(documentExtension));
}

std::optional<std::string> SyncFolderStore::stringForKey(const std::string& key) const {
    try {
        return readFileContents(fileFor(key));
    } catch (const std::system_error& error) {
        log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot read " +
                                        fileFor(key).string() + ": " + error.code().message());
        return std::nullopt;
    }
}

// Returns nothing on success and the error text on failure. A folder that cannot be made ends in
// the same catch, as filesystem_error is a system_error.
std::optional<std::string> SyncFolderStore::setString(const std::string& key,
                                                      const std::string& text) {
    try {
        fs::create_directories(folder_);
        removeAbandonedTemporaries(fileFor(key));
        replaceFileContents(fileFor(key), text);
        return std::nullopt;
    } catch (const std::system_error& error) {
        return fileFor(key).string() + ": " + error.what();
    }
}

Subscription SyncFolderStore::observeChanges(Observer observer) {
    // Has to be asked before the observer is added, or the list would never be empty here.
    if (observers_->empty()) {
        startWatching();
    }
    auto registration = std::make_shared<Subscription>(observers_->add(std::move(observer)));
    // The store owns the list, so a lock that fails means the store is gone and `this` must not be
    // used. The registration is cancelled before the list is checked, so that it does not count
    // itself.
    return Subscription([this, registration, observers = std::weak_ptr(observers_)] {
        registration->cancel();
        if (const auto list = observers.lock(); list && list->empty()) {
            stopWatching();
        }
    });
}

// The parent is watched for the folder's own removal, rename and return, which the folder's
// monitor does not follow: it stays with the folder that went away.
void SyncFolderStore::startWatching() {
    // A failure needs no handling here: armFolder finds the folder missing and tells the user.
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    removeLeftTemporaries();
    std::string failure;
    parentMonitor_ = monitorFolder(folder_.parent_path(), G_CALLBACK(parentChanged), this,
                                   parentHandler_, failure);
    if (!parentMonitor_) {
        log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot watch " +
                                        folder_.parent_path().string() + ": " + failure);
    }
    // Documents already there are not reported; the first observer is not even in the list yet.
    armFolder(false);
}

void SyncFolderStore::stopWatching() {
    disarmFolder();
    releaseMonitor(parentMonitor_, parentHandler_);
    removeSource(goneCheck_);
}

// Can be called again at any time: disarming first keeps a second monitor or timer from piling up.
// Polling is used when asked for, when the file system hides others' writes, or when the monitor
// cannot be made.
void SyncFolderStore::armFolder(bool reportAll) {
    disarmFolder();
    std::error_code error;
    if (!fs::is_directory(folder_, error)) {
        tellOnce("missing", "The sync folder " + folder_.string() +
                                " cannot be made or read, so your configuration is not synced "
                                "with your other computers. Check that it is a folder you can "
                                "write to.");
        return;
    }
    bool polling = watching_ == Watching::polling || othersWritesGoUnseen(folder_);
    if (!polling) {
        std::string failure;
        monitor_ =
            monitorFolder(folder_, G_CALLBACK(folderChanged), this, changedHandler_, failure);
        if (!monitor_) {
            log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot watch the sync folder " +
                                            folder_.string() + " (" + failure +
                                            "); it is looked at every few seconds instead");
            polling = true;
        }
    }
    // The starting point for poll; without it the first look would report every document as new.
    stamps_ = documentStamps();
    if (polling) {
        pollTimer_ = g_timeout_add_seconds(pollSeconds, pollDue, this);
    }
    // The folder works again, so the same trouble may be told anew if it returns.
    toldReason_.clear();
    if (reportAll) {
        for (const auto& [name, stamp] : stamps_) {
            reportChangeOf(name);
        }
    }
}

void SyncFolderStore::disarmFolder() {
    releaseMonitor(monitor_, changedHandler_);
    removeSource(pollTimer_);
}

void SyncFolderStore::parentEntryChanged(const std::string& name, bool appeared) {
    if (name != folder_.filename().string()) {
        return;
    }
    if (appeared) {
        // A folder back before the check is due cancels it, so a quick replacement raises no
        // alert. The new folder may hold other texts, hence the report of all its documents.
        removeSource(goneCheck_);
        armFolder(true);
        return;
    }
    // The monitor would otherwise stay with the folder that was moved away and report its changes
    // as this one's.
    disarmFolder();
    if (goneCheck_ == 0) {
        goneCheck_ = g_timeout_add_seconds(pollSeconds, goneCheckTimer, this);
    }
}

void SyncFolderStore::goneCheckDue() {
    // The timer ends itself by returning G_SOURCE_REMOVE, so its id is forgotten here;
    // removeSource would otherwise try to remove a source that no longer exists.
    goneCheck_ = 0;
    std::error_code error;
    if (!fs::is_directory(folder_, error)) {
        tellOnce("gone", "The sync folder " + folder_.string() +
                             " was removed or renamed. Your configuration is synced again as "
                             "soon as a folder of that name is back.");
    }
}

// Goes through the names of both looks, so that removals show as well. With a and b before, and a
// changed b and a new c now, all three are reported.
void SyncFolderStore::poll() {
    auto now = documentStamps();
    std::set<std::string> names;
    for (const auto* stamps : {&stamps_, &now}) {
        for (const auto& [name, stamp] : *stamps) {
            names.insert(name);
        }
    }
    std::vector<std::string> changed;
    for (const std::string& name : names) {
        const auto before = stamps_.find(name);
        const auto after = now.find(name);
        if (before == stamps_.end() || after == now.end() || before->second != after->second) {
            changed.push_back(name);
        }
    }
    // Replaced before anyone is told, so that observers run against the new state and the next
    // look does not report the same change twice.
    stamps_ = std::move(now);
    for (const std::string& name : changed) {
        reportChangeOf(name);
    }
}

// A folder that cannot be opened gives an empty map, which poll takes as the removal of all
// documents it knew.
std::map<std::string, SyncFolderStore::Stamp> SyncFolderStore::documentStamps() const {
    std::map<std::string, Stamp> stamps;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        struct stat status {};
        if (isDocument(name) && stat(entry.path().c_str(), &status) == 0) {
            // A file renamed into place usually differs by its inode even when size and
            // modification time match; the change time shows a write whose modification time was
            // set back.
            stamps[name] = Stamp{status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                                 nanoseconds(status.st_ctim)};
        }
    }
    return stamps;
}

// Writes killed half-way leave their temporaries beside the document, and sync tools copy
// them to every machine; nothing else would ever remove them.
void SyncFolderStore::removeLeftTemporaries() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (!isDocument(entry.path().filename().string())) {
            continue;
        }
        // Caught for each document, so that one failure does not keep the others from being
        // tidied.
        try {
            removeAbandonedTemporaries(entry.path());
        } catch (const std::system_error& failure) {
            log_.write(LogLevel::error, "com-quillbyte-Waypointer cannot tidy the sync folder " +
                                            folder_.string() + ": " + failure.code().message());
        }
    }
}

// Compares the short reason, not the message. Only the latest reason is kept, so "gone" after
// "missing" is told, but "gone" twice in a row is not.
void SyncFolderStore::tellOnce(const std::string& reason, const std::string& message) {
    if (toldReason_ == reason) {
        return;
    }
    toldReason_ = reason;
    log_.write(LogLevel::error, "com-quillbyte-Waypointer " + message);
    alerts_.show("Configuration not synced", message);
}

void SyncFolderStore::reportChangeOf(const std::string& fileName) {
    if (!isDocument(fileName)) {
        return;
    }
    // Undoes fileFor: "hotkeys.json" has 12 characters, less 5 leaves "hotkeys". The change
    // carries the key alone, so an observer has to read the text itself.
    const CloudStoreChange change{CloudStoreChange::serverChange,
                                  {fileName.substr(0, fileName.size() - documentExtension.size())}};
    observers_->forEach([&change](const Observer& observer) { observer(change); });
}

}  // namespace waypointer::linux_platform
