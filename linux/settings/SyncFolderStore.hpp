#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/CloudKeyValueStore.hpp"
#include "platform/Log.hpp"
#include "platform/UserAlerts.hpp"

typedef struct _GFileMonitor GFileMonitor;

namespace waypointer::linux_platform {

// The shared key-value store as a folder that a sync tool (or a network share) keeps the same
// on every machine: the text under a key is the file "<key>.json" in it. Writes replace the
// file atomically (temporary file, then rename), and temporaries that killed writes left
// behind, here or on a machine whose sync tool copied them, are removed. The folder is watched
// through GIO, which sees a file written in place as well as one replaced by a rename, the way
// sync tools deliver them; on a network file system, whose other writers it cannot see, the
// folder is looked at every few seconds instead. Its parent is watched too, so that a folder
// removed and made again, or renamed and replaced, is followed. Every change is reported, this
// program's own writes included.
class SyncFolderStore : public CloudKeyValueStore {
public:
    enum class Watching { automatic, polling };

    SyncFolderStore(std::filesystem::path folder, Log& log, UserAlerts& alerts,
                    Watching watching = Watching::automatic);
    ~SyncFolderStore() override;
    SyncFolderStore(const SyncFolderStore&) = delete;
    SyncFolderStore& operator=(const SyncFolderStore&) = delete;

    // $XDG_CONFIG_HOME/waypointer/sync, or ~/.config/... when the variable is unset or not an
    // absolute path.
    static std::filesystem::path defaultFolder();
    // Whether the folder lies on a file system whose changes made by other machines file
    // monitoring does not see (NFS, SMB/CIFS, FUSE such as sshfs).
    static bool othersWritesGoUnseen(const std::filesystem::path& folder);

    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<std::string> setString(const std::string& key, const std::string& text) override;
    // The folder is watched while someone observes it; it is made first when missing.
    Subscription observeChanges(std::function<void(const CloudStoreChange&)> observer) override;

    // Tells the observers that the named file of the folder changed, when it holds a key; the
    // folder monitor calls it.
    void reportChangeOf(const std::string& fileName);
    // The parent's monitor calls it for each change of an entry of the parent.
    void parentEntryChanged(const std::string& name, bool appeared);
    // Compares the documents with the last look and reports those that changed.
    void poll();
    void goneCheckDue();

private:
    using Observer = std::function<void(const CloudStoreChange&)>;
    // What tells a changed file apart when it cannot be watched.
    struct Stamp {
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;
        long long changed = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::filesystem::path fileFor(const std::string& key) const;
    void startWatching();
    void stopWatching();
    // Watches the folder as it is now, and reports every document in it when `reportAll`.
    void armFolder(bool reportAll);
    void disarmFolder();
    std::map<std::string, Stamp> documentStamps() const;
    void removeLeftTemporaries();
    void tellOnce(const std::string& reason, const std::string& message);

    std::filesystem::path folder_;
    Log& log_;
    UserAlerts& alerts_;
    Watching watching_;
    std::shared_ptr<ObserverList<Observer>> observers_ = std::make_shared<ObserverList<Observer>>();
    GFileMonitor* monitor_ = nullptr;
    unsigned long changedHandler_ = 0;
    GFileMonitor* parentMonitor_ = nullptr;
    unsigned long parentHandler_ = 0;
    unsigned pollTimer_ = 0;
    // Looks again a little after the folder went away: a folder replaced by another is back
    // by then and says nothing.
    unsigned goneCheck_ = 0;
    std::map<std::string, Stamp> stamps_;
    std::string toldReason_;
};

}  // namespace waypointer::linux_platform
