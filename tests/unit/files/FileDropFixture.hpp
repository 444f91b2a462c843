#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileUtil.hpp"
#include "files/ReplaceDialog.hpp"
#include "foundation/NotificationCenter.hpp"
#include "support/TemporaryFolder.hpp"
#include "testing/FakeBackgroundQueue.hpp"
#include "testing/FakeFileManager.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/FakeMountTable.hpp"
#include "testing/FakeReplaceWindow.hpp"
#include "testing/FakeUserAlerts.hpp"

namespace waypointer::testing {

// Drops real files from a temporary "src" folder onto other folders beside it, with the
// replace dialog drawn in a fake window.
class FileDropFixture : public ::testing::Test {
protected:
    using Contents = TemporaryFolder::Contents;
    using Button = FakeReplaceWindow::Button;

    FileDropFixture() {
        std::filesystem::create_directories(temp.path("src"));
        std::filesystem::create_directories(temp.path("dst"));
        fileManager.trashFolder = temp.path("Trash");
        alertObserver = notifications.addObserver(Notifications::alertWillDisplay,
                                                  [this](const Notification&) { ++alerts; });
    }

    // Moves the named items of "src" onto the folder and lets the queued dialog come up.
    void drop(const std::vector<std::string>& names, const std::string& folder = "dst") {
        fileUtil.moveFiles(sources(names), temp.path(folder), true);
        queue.runPending();
    }

    std::vector<std::string> sources(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (const auto& name : names) {
            paths.push_back(temp.path("src/" + name));
        }
        return paths;
    }

    // "name" in "src" holds "new name"; in "dst" it holds "old name".
    void clash(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            temp.write("src/" + name, "new " + name);
            temp.write("dst/" + name, "old " + name);
        }
    }

    // The question about a file whose name another file has taken in the folder.
    static std::string question(const std::string& name, const std::string& folder = "dst") {
        return "A file named “" + name + "” already exists in “" + folder + "”.";
    }

    TemporaryFolder temp;
    FakeFileManager fileManager;
    FakeBackgroundQueue background;
    FakeLog log;
    FakeMainQueue queue;
    NotificationCenter notifications;
    FakeReplaceWindow window;
    ReplaceDialog dialog{&window};
    FakeUserAlerts userAlerts;
    FakeMountTable mounts;
    FileUtil::Services services{fileManager,   background, log,        queue,
                                notifications, dialog,     userAlerts, mounts};
    FileUtil fileUtil{services};
    int alerts = 0;
    Subscription alertObserver;
};

}  // namespace waypointer::testing
