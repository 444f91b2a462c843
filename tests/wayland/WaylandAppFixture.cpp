/*
 * Starts small Wayland applications for the tests and finds out whether their windows are there
 * and have the focus. The started process writes a record file in a folder of the fixture, and the
 * focus is read back from it; the window functions ask the window manager instead. Desktop entries
 * for such applications are written to a data folder of their own, which the environment names
 * while the entries object lives.
 */
#include "WaylandAppFixture.hpp"

#include <gtest/gtest.h>

#include "DesktopSession.hpp"
#include "FocusRecord.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace waypointer::testing {

using namespace linux_platform;

WindowId windowShowing(const WindowManager& windows, const std::string& appId) {
    for (const ClientWindow& window : windows.describe(windows.clientList())) {
        // Both names have to match the identifier. The result is 0 when no window does.
        if (window.className == appId && window.gtkApplicationId == appId) {
            return window.id;
        }
    }
    return 0;
}

WindowId waitUntilActive(const WindowManager& windows, const std::string& appId) {
    const bool active = testing_support::waitUntil([&] {
        const WindowId window = windowShowing(windows, appId);
        // The window is looked up anew at each try, as it may not be there yet. Without the test
        // for 0, a missing window would match a window manager that reports 0 for the active one.
        return window != 0 && windows.activeWindow() == window;
    });
    return active ? windowShowing(windows, appId) : 0;
}

WaylandAppFixture::WaylandAppFixture(const std::string& appId) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The name "starts" has to be the same as in hasFocus(), which reads this record.
    process_.start(WAYPOINTER_FIXTURE_WAYLAND_APP, {"--app-id", QString::fromStdString(appId),
                                                    "--record", records_.filePath("starts")});
    EXPECT_TRUE(process_.waitForStarted());
}

bool WaylandAppFixture::hasFocus() const {
    // Read from the start at each call, so it reflects the latest state. A record not yet written
    // reads as empty text.
    std::ifstream record(records_.filePath("starts").toStdString());
    return testing_support::recordSaysFocused({std::istreambuf_iterator<char>(record), {}});
}

void WaylandAppFixture::close() {
    // terminate() merely asks the process to end, hence the wait after it.
    process_.terminate();
    process_.waitForFinished();
}

WaylandAppEntries::WaylandAppEntries(const std::vector<std::string>& appIds) {
    const std::filesystem::path applications = dataHome_.filePath("applications").toStdString();
    std::filesystem::create_directories(applications);
    for (const std::string& id : appIds) {
        std::ofstream(applications / (id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << id
            << "\nExec=" << WAYPOINTER_FIXTURE_WAYLAND_APP << " --app-id " << id
            << " --record /dev/null\n";
    }
    // Set once the entries are written, and for the whole test process, so anything that reads the
    // variable meanwhile sees this folder.
    qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
}

WaylandAppEntries::~WaylandAppEntries() {
    // An empty earlier value is treated like none: the variable is removed, not set to an empty
    // text.
    if (previousDataHome_.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", previousDataHome_);
    }
}

}  // namespace waypointer::testing
