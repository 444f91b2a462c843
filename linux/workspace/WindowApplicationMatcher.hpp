#pragma once

#include <optional>

#include "workspace/ClientWindow.hpp"
#include "workspace/DesktopEntry.hpp"

namespace waypointer::linux_platform {

class DesktopEntryIndex;

// Finds the desktop entry of the application a window belongs to.
class WindowApplicationMatcher {
public:
    explicit WindowApplicationMatcher(const DesktopEntryIndex& entries);

    // Tries, in order: the GTK application ID, StartupWMClass against either part of WM_CLASS,
    // the entry GIO started the window's process from, and a desktop ID equal to either part
    // of WM_CLASS (ignoring case).
    std::optional<DesktopEntry> match(const ClientWindow& window) const;

private:
    std::optional<DesktopEntry> entryLaunchedAs(std::uint32_t processId) const;

    const DesktopEntryIndex& entries_;
};

}  // namespace waypointer::linux_platform
