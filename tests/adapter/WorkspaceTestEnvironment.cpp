#include "WorkspaceTestEnvironment.hpp"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace waypointer::testing {

namespace {

namespace fs = std::filesystem;

WorkspaceTestEnvironment* const registeredEnvironment = [] {
    auto* environment = new WorkspaceTestEnvironment;
    ::testing::AddGlobalTestEnvironment(environment);
    return environment;
}();

// Bundle identifiers of the entries whose application is the fixture program.
const std::vector<std::string> launchableEntries = {"test.alpha",   "betaapp",       "test.gamma",
                                                    "test.folders", "test.browser",  "test.mail",
                                                    "test.chat",    "odd.nodisplay", "test.slow"};

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << contents;
}

std::string entry(const std::string& name, const std::string& exec,
                  const std::string& extraLines = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extraLines;
}

}  // namespace

const WorkspaceTestEnvironment& WorkspaceTestEnvironment::instance() {
    return *registeredEnvironment;
}

// The folder is named after the process, so that it is known before anything is created: a
// process that only lists the tests creates nothing.
WorkspaceTestEnvironment::WorkspaceTestEnvironment()
    : root_(fs::temp_directory_path() / ("waypointer-workspace-" + std::to_string(getpid()))) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", ((root_ / "system").string() + ":/usr/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "system-config").c_str(), 1);
    // GIO reads the desktop once, for the entries that are shown only on some desktops.
    setenv("XDG_CURRENT_DESKTOP", "Waypointer-Test", 1);
}

void WorkspaceTestEnvironment::SetUp() {
    // What an earlier process of the same number left behind.
    fs::remove_all(root_);
    fs::create_directories(root_ / "records");
    writeEntries();
    writeDefaultApplications();
}

void WorkspaceTestEnvironment::TearDown() {
    stopRecordedApplications();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path WorkspaceTestEnvironment::entryPath(const std::string& bundleId) const {
    return root_ / "data" / "applications" / (bundleId + ".desktop");
}

fs::path WorkspaceTestEnvironment::recordFile(const std::string& bundleId) const {
    return root_ / "records" / (bundleId + ".log");
}

std::vector<std::string> WorkspaceTestEnvironment::recordedStarts(
    const std::string& bundleId) const {
    std::ifstream file(recordFile(bundleId));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<int> WorkspaceTestEnvironment::stopRecordedApplications() const {
    std::vector<int> stopped;
    for (const auto& bundleId : launchableEntries) {
        for (const auto& line : recordedStarts(bundleId)) {
            std::istringstream words(line);
            std::string started;
            pid_t processId = 0;
            if (words >> started >> processId && processId > 0) {
                kill(processId, SIGTERM);
                stopped.push_back(processId);
            }
        }
        fs::remove(recordFile(bundleId));
    }
    return stopped;
}

void WorkspaceTestEnvironment::writeEntries() const {
    auto fixture = [this](const std::string& bundleId, const std::string& windowClass) {
        return WAYPOINTER_FIXTURE_APP " --class " + windowClass + " --record " +
               recordFile(bundleId).string();
    };
    // Each found by a different rule: StartupWMClass, an ID equal to the window class, and
    // only through the entry GIO started it from.
    writeFile(entryPath("test.alpha"),
              entry("Alpha", fixture("test.alpha", "AlphaWindow"),
                    "StartupWMClass=AlphaWindow\nIcon=/opt/alpha/alpha.png\n"));
    writeFile(entryPath("betaapp"),
              entry("Beta", fixture("betaapp", "BetaApp"), "Icon=beta-icon\n"));
    writeFile(entryPath("test.gamma"), entry("Gamma", fixture("test.gamma", "GammaWindow")));
    // Shows its window only when sent SIGUSR1, like an application slow to start, and does
    // not take the focus by itself then.
    writeFile(entryPath("test.slow"),
              entry("Slow", fixture("test.slow", "SlowWindow") + " --hold-window --no-focus-on-map",
                    "StartupWMClass=SlowWindow\n"));

    writeFile(entryPath("test.folders"),
              entry("Folders", fixture("test.folders", "Folders") + " %U",
                    "MimeType=inode/directory;\n"));
    writeFile(entryPath("test.browser"),
              entry("Browser", fixture("test.browser", "Browser") + " %u"));
    writeFile(entryPath("test.mail"), entry("Mail", fixture("test.mail", "Mail") + " %u"));
    writeFile(entryPath("test.chat"), entry("Chat", fixture("test.chat", "Chat"),
                                            "Categories=Network;InstantMessaging;\n"));

    writeFile(entryPath("odd.nodisplay"),
              entry("No display", fixture("odd.nodisplay", "NoDisplay"), "NoDisplay=true\n"));
    writeFile(entryPath("odd.noexec"), "[Desktop Entry]\nType=Application\nName=No exec\n");
    writeFile(entryPath("odd.tryexec"),
              entry("Try exec", "/bin/true", "TryExec=/nonexistent/waypointer-program\n"));
    writeFile(entryPath("odd.missingprogram"), entry("Missing", "/nonexistent/waypointer-program"));
    writeFile(entryPath("odd.broken"), "\x01\x02 not a key file [[[\n=\n");
    // A user-level Hidden entry removes the system-wide entry of the same ID.
    writeFile(root_ / "system" / "applications" / "odd.hidden.desktop",
              entry("Hidden", "/bin/true"));
    writeFile(entryPath("odd.hidden"), entry("Hidden", "/bin/true", "Hidden=true\n"));

    // The user's entry of an ID comes before the system-wide one.
    writeFile(root_ / "system" / "applications" / "test.precedence.desktop",
              entry("System Copy", "/bin/true"));
    writeFile(entryPath("test.precedence"), entry("User Copy", "/bin/true"));
    writeFile(entryPath("test.localized"), entry("Files", "/bin/true", "Name[de]=Dateien\n"));
    writeFile(entryPath("test.onlyhere"),
              entry("Only here", "/bin/true", "OnlyShowIn=Waypointer-Test;\n"));
    writeFile(entryPath("odd.onlyelsewhere"),
              entry("Only elsewhere", "/bin/true", "OnlyShowIn=Elsewhere;\n"));
    writeFile(entryPath("odd.nothere"),
              entry("Not here", "/bin/true", "NotShowIn=Waypointer-Test;\n"));
}

void WorkspaceTestEnvironment::writeDefaultApplications() const {
    writeFile(root_ / "config" / "mimeapps.list",
              "[Default Applications]\n"
              "inode/directory=test.folders.desktop\n"
              "x-scheme-handler/https=test.browser.desktop\n"
              "x-scheme-handler/mailto=test.mail.desktop\n");
}

}  // namespace waypointer::testing
