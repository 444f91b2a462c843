#pragma once

#include <filesystem>
#include <functional>

#include "foundation/ObserverList.hpp"
#include "platform/CloudKeyValueStore.hpp"
#include "platform/Log.hpp"

typedef struct _GFileMonitor GFileMonitor;

namespace waypointer::linux_platform {

// The shared key-value store as a folder that a sync tool (or a network share) keeps the same
// on every machine: the text under a key is the file "<key>.json" in it. Writes replace the
// file atomically (temporary file, then rename); the folder is watched through GIO, which
// sees a file written in place as well as one replaced by a rename, the way sync tools
// deliver them. Every change is reported, this program's own writes included.
class SyncFolderStore : public CloudKeyValueStore {
public:
    SyncFolderStore(std::filesystem::path folder, Log& log);
    ~SyncFolderStore() override;
    SyncFolderStore(const SyncFolderStore&) = delete;
    SyncFolderStore& operator=(const SyncFolderStore&) = delete;

    // $XDG_CONFIG_HOME/waypointer/sync, or ~/.config/... when the variable is unset or not an
    // absolute path.
    static std::filesystem::path defaultFolder();

    std::optional<std::string> stringForKey(const std::string& key) const override;
    std::optional<std::string> setString(const std::string& key, const std::string& text) override;
    // The folder is watched while someone observes it; it is made first when missing.
    Subscription observeChanges(std::function<void(const CloudStoreChange&)> observer) override;

    // Tells the observers that the named file of the folder changed, when it holds a key; the
    // folder monitor calls it.
    void reportChangeOf(const std::string& fileName);

private:
    using Observer = std::function<void(const CloudStoreChange&)>;

    std::filesystem::path fileFor(const std::string& key) const;
    void startWatching();
    void stopWatching();

    std::filesystem::path folder_;
    Log& log_;
    std::shared_ptr<ObserverList<Observer>> observers_ = std::make_shared<ObserverList<Observer>>();
    GFileMonitor* monitor_ = nullptr;
    unsigned long changedHandler_ = 0;
};

}  // namespace waypointer::linux_platform
