#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/WindowManager.hpp"

namespace waypointer::testing {

// The window showing the app, which names it by its app id; 0 while there is none.
linux_platform::WindowId windowShowing(const linux_platform::WindowManager& windows,
                                       const std::string& appId);
// Waits until the app's window is listed and active; the window, or 0 when that did not come.
linux_platform::WindowId waitUntilActive(const linux_platform::WindowManager& windows,
                                         const std::string& appId);

// A toplevel of the fixture application with the given app id, closed when the test ends.
class WaylandAppFixture {
public:
    explicit WaylandAppFixture(const std::string& appId);
    ~WaylandAppFixture() { close(); }

    std::uint32_t processId() const { return static_cast<std::uint32_t>(process_.processId()); }
    // Whether its window has the keyboard, by the last focus change the app recorded.
    bool hasFocus() const;
    void close();

private:
    QTemporaryDir records_;
    QProcess process_;
};

// Desktop entries, one per app id, that start the fixture application with that id, in a
// data folder of their own that XDG_DATA_HOME names while this lives.
class WaylandAppEntries {
public:
    explicit WaylandAppEntries(const std::vector<std::string>& appIds);
    ~WaylandAppEntries();

private:
    QTemporaryDir dataHome_;
    QByteArray previousDataHome_ = qgetenv("XDG_DATA_HOME");
};

}  // namespace waypointer::testing
