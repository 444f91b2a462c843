#include "settings/PreferencesFileMonitor.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <system_error>

#include "foundation/AtomicFile.hpp"
#include "workspace/GioPointers.hpp"

namespace waypointer::linux_platform {

namespace fs = std::filesystem;

namespace {

std::string baseName(GFile* file) {
    if (!file) {
        return {};
    }
    const GCharPtr name(g_file_get_basename(file));
    return name ? std::string(name.get()) : std::string();
}

// Written and closed, renamed into place, or made readable. A file just created is still
// being written; its closing follows. A removal changes nothing the program holds.
void folderChanged(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event,
                   gpointer monitor) {
    auto saved = [monitor](const std::string& name) {
        static_cast<PreferencesFileMonitor*>(monitor)->fileSaved(name);
    };
    switch (event) {
        case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
        case G_FILE_MONITOR_EVENT_MOVED_IN:
        case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED:
            saved(baseName(file));
            break;
        case G_FILE_MONITOR_EVENT_RENAMED:
            saved(baseName(otherFile));
            break;
        default:
            break;
    }
}

}  // namespace

PreferencesFileMonitor::PreferencesFileMonitor(JsonPreferencesStore& store) : store_(store) {
    watch();
}

PreferencesFileMonitor::~PreferencesFileMonitor() {
    stopWatching();
}

void PreferencesFileMonitor::fileSaved(const std::string& name) {
    const bool ours = std::any_of(files_.begin(), files_.end(), [&name](const fs::path& file) {
        return file.filename() == name;
    });
    if (!ours) {
        return;
    }
    store_.reload();
    // A link may point elsewhere now.
    if (watchedFiles() != files_) {
        stopWatching();
        watch();
    }
}

std::vector<fs::path> PreferencesFileMonitor::watchedFiles() const {
    std::vector<fs::path> files{store_.file()};
    try {
        if (const fs::path target = linkTarget(store_.file()); target != store_.file()) {
            files.push_back(target);
        }
    } catch (const std::system_error&) {
        // A loop of links: the link's own folder is still watched.
    }
    return files;
}

void PreferencesFileMonitor::watch() {
    files_ = watchedFiles();
    // The program's own folder is made at once, so that a file saved there later is seen.
    std::error_code ignored;
    fs::create_directories(store_.file().parent_path(), ignored);
    std::vector<fs::path> folders;
    for (const fs::path& file : files_) {
        if (std::find(folders.begin(), folders.end(), file.parent_path()) == folders.end()) {
            folders.push_back(file.parent_path());
        }
    }
    for (const fs::path& folder : folders) {
        const GObjectPtr<GFile> directory(g_file_new_for_path(folder.c_str()));
        GFileMonitor* monitor =
            g_file_monitor_directory(directory.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
        if (monitor) {
            g_signal_connect(monitor, "changed", G_CALLBACK(folderChanged), this);
            monitors_.push_back(monitor);
        }
    }
}

void PreferencesFileMonitor::stopWatching() {
    for (GFileMonitor* monitor : monitors_) {
        g_signal_handlers_disconnect_by_data(monitor, this);
        g_file_monitor_cancel(monitor);
        g_object_unref(monitor);
    }
    monitors_.clear();
}

}  // namespace waypointer::linux_platform
