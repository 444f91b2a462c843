/*
 * Resolves a window to a desktop entry by trying one source of evidence after another and stopping
 * at the first hit. The names the window itself carries are looked up in the index, and the
 * environment of its process is read from /proc in between.
 */
#include "workspace/WindowApplicationMatcher.hpp"

#include <fstream>
#include <map>
#include <string>

#include "workspace/DesktopEntryIndex.hpp"

namespace waypointer::linux_platform {

namespace {

std::map<std::string, std::string> environmentOf(std::uint32_t processId) {
    std::ifstream file("/proc/" + std::to_string(processId) + "/environ", std::ios::binary);
    std::map<std::string, std::string> environment;
    std::string entry;
    // Entries in environ end in a NUL byte, not a newline. A file that cannot be opened, as when
    // the process has gone, gives an empty map.
    while (std::getline(file, entry, '\0')) {
        // Splitting at the first equals sign keeps later ones in the value: A=b=c gives the name A
        // and the value b=c.
        const auto equals = entry.find('=');
        if (equals != std::string::npos) {
            environment.emplace(entry.substr(0, equals), entry.substr(equals + 1));
        }
    }
    return environment;
}

}  // namespace

WindowApplicationMatcher::WindowApplicationMatcher(const DesktopEntryIndex& entries)
    : entries_(entries) {}

std::optional<DesktopEntry> WindowApplicationMatcher::match(const ClientWindow& window) const {
    if (auto entry = entries_.entryForId(window.gtkApplicationId)) {
        return entry;
    }
    for (const auto& name : {window.instanceName, window.className}) {
        if (auto entry = entries_.entryForWindowClass(name)) {
            return entry;
        }
    }
    if (auto entry = entryLaunchedAs(window.processId)) {
        return entry;
    }
    // The class is tried before the instance here, the reverse of the StartupWMClass lookup above,
    // so the order decides when both would match different entries.
    for (const auto& name : {window.className, window.instanceName}) {
        if (auto entry = entries_.entryForIdIgnoringCase(name)) {
            return entry;
        }
    }
    return std::nullopt;
}

// GIO tells each process it starts which entry it came from. Children of that process inherit
// the variable too (a terminal opened from a launched file manager), so it only counts for the
// process GIO started itself.
std::optional<DesktopEntry> WindowApplicationMatcher::entryLaunchedAs(
    std::uint32_t processId) const {
    if (processId == 0) {
        return std::nullopt;
    }
    const auto environment = environmentOf(processId);
    const auto file = environment.find("GIO_LAUNCHED_DESKTOP_FILE");
    const auto launchedProcess = environment.find("GIO_LAUNCHED_DESKTOP_FILE_PID");
    // If GIO started process 500 and that opened 620, the environment of 620 still says 500, so
    // 620 gets no entry this way.
    if (file == environment.end() || launchedProcess == environment.end() ||
        launchedProcess->second != std::to_string(processId)) {
        return std::nullopt;
    }
    return entries_.entryAtPath(file->second);
}

}  // namespace waypointer::linux_platform
