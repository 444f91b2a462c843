#pragma once

#include <filesystem>
#include <vector>

#include "settings/JsonPreferencesStore.hpp"

typedef struct _GFileMonitor GFileMonitor;

namespace waypointer::linux_platform {

// Has the store read its file again whenever someone else saves it: the folders of the file
// and of the file a link makes it point at are watched through GIO, since editors save by
// writing in place as well as by renaming a new file over the old one. What a link points
// at is followed again after each change.
class PreferencesFileMonitor {
public:
    explicit PreferencesFileMonitor(JsonPreferencesStore& store);
    ~PreferencesFileMonitor();
    PreferencesFileMonitor(const PreferencesFileMonitor&) = delete;
    PreferencesFileMonitor& operator=(const PreferencesFileMonitor&) = delete;

    // The folder monitors call it with the name of a file that was saved in it.
    void fileSaved(const std::string& name);

private:
    std::vector<std::filesystem::path> watchedFiles() const;
    void watch();
    void stopWatching();

    JsonPreferencesStore& store_;
    // The file and what its links lead to, as watched now.
    std::vector<std::filesystem::path> files_;
    std::vector<GFileMonitor*> monitors_;
};

}  // namespace waypointer::linux_platform
