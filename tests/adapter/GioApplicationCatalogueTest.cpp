/*
 * Checks the list of installed applications against entries prepared on disk, first as it stands
 * and then after an entry is added while the catalogue is being observed.
 */
#include "workspace/GioApplicationCatalogue.hpp"

#include <QTest>
#include <fstream>
#include <map>

#include "WorkspaceTestEnvironment.hpp"

namespace waypointer::testing {

namespace {

constexpr int timeoutMs = 10000;

// The applications the catalogue lists, by bundle identifier.
std::map<std::string, InstalledApp> listed(const linux_platform::GioApplicationCatalogue& apps) {
    std::map<std::string, InstalledApp> byId;
    for (const InstalledApp& app : apps.installedApplications()) {
        // emplace reports false when the id is already there, so an entry found in two folders but
        // not merged shows up here.
        EXPECT_TRUE(byId.emplace(app.bundleId, app).second) << "listed twice: " << app.bundleId;
    }
    return byId;
}

TEST(GioApplicationCatalogue, ListsWhatTheDesktopsMenusShow) {
    // Set before the catalogue is made, so that the German name "Dateien" is the one expected for
    // test.localized.
    setenv("LANGUAGE", "de", 1);
    const auto& environment = WorkspaceTestEnvironment::instance();
    const linux_platform::GioApplicationCatalogue catalogue;
    const auto apps = listed(catalogue);

    struct Case {
        std::string bundleId;
        std::optional<std::string> name;
    };
    // No name means that the application must be missing from the list. For test.precedence, which
    // has more than one entry, the user's copy has to win.
    const Case cases[] = {
        {"test.alpha", "Alpha"},
        {"test.precedence", "User Copy"},
        {"test.localized", "Dateien"},
        {"test.onlyhere", "Only here"},
        {"odd.onlyelsewhere", std::nullopt},
        {"odd.nothere", std::nullopt},
        {"odd.nodisplay", std::nullopt},
        {"odd.hidden", std::nullopt},
        {"odd.tryexec", std::nullopt},
        {"odd.broken", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleId);
        const auto found = apps.find(c.bundleId);
        if (!c.name) {
            EXPECT_EQ(found, apps.end());
            continue;
        }
        ASSERT_NE(found, apps.end());
        EXPECT_EQ(found->second.name, *c.name);
        EXPECT_EQ(found->second.path, environment.entryPath(c.bundleId).string());
    }
}

TEST(GioApplicationCatalogue, ReportsAnInstalledApplication) {
    const auto& environment = WorkspaceTestEnvironment::instance();
    linux_platform::GioApplicationCatalogue catalogue;
    int changes = 0;
    // Observing starts before the file is written, so the change cannot slip by unnoticed.
    const Subscription observer = catalogue.addChangeObserver([&] { ++changes; });
    ASSERT_FALSE(listed(catalogue).contains("test.new"));

    // The stream is a temporary and closes at the end of the statement, so the entry is complete
    // before the wait begins.
    std::ofstream(environment.entryPath("test.new"))
        << "[Desktop Entry]\nType=Application\nName=New\nExec=/bin/true\n";
    // Waiting this way runs the event loop. One new file may be reported more than once, so the
    // count is checked for more than 0, not for 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, timeoutMs));
    EXPECT_TRUE(listed(catalogue).contains("test.new"));
}

}  // namespace

}  // namespace waypointer::testing
