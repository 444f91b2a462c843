#pragma once

#include <map>
#include <optional>
#include <string>

#include "workspace/DesktopEntry.hpp"

typedef struct _GAppInfoMonitor GAppInfoMonitor;
typedef struct _GDesktopAppInfo GDesktopAppInfo;

namespace waypointer::linux_platform {

// Looks up installed desktop entries by ID, by file and by the window class their windows
// carry. The reverse tables are rebuilt after GIO reports an install or removal.
class DesktopEntryIndex {
public:
    DesktopEntryIndex();
    ~DesktopEntryIndex();
    DesktopEntryIndex(const DesktopEntryIndex&) = delete;
    DesktopEntryIndex& operator=(const DesktopEntryIndex&) = delete;

    // Absent when the entry is missing, hidden, unreadable or its TryExec program is missing.
    std::optional<DesktopEntry> entryForId(const std::string& bundleId) const;
    // The entry stored in that file; absent for anything but a visible application entry.
    std::optional<DesktopEntry> entryAtPath(const std::string& path) const;
    // The entry whose StartupWMClass equals the window class, ignoring case.
    std::optional<DesktopEntry> entryForWindowClass(const std::string& windowClass) const;
    // The entry whose ID equals the name, ignoring case.
    std::optional<DesktopEntry> entryForIdIgnoringCase(const std::string& name) const;

    // What GIO read from a desktop entry.
    static DesktopEntry describe(GDesktopAppInfo* info);

private:
    struct Tables {
        std::map<std::string, std::string> bundleIdByWindowClass;
        std::map<std::string, std::string> bundleIdByLowercaseId;
    };

    const Tables& tables() const;
    static Tables buildTables();
    static void forgetTables(GAppInfoMonitor* monitor, void* index);

    mutable std::optional<Tables> tables_;
    GAppInfoMonitor* monitor_;
    unsigned long changedHandler_;
};

}  // namespace waypointer::linux_platform
