/*
 * Checks when the list of installed applications is scanned, how it is sorted and how it follows
 * changes in the catalogue. A refresh or a reported change puts a scan on the fake main queue, and
 * its result is then read through all, sorted and app. Time moves only by advance, so the
 * thirty-second limit can be tested right at its edge, with the catalogue's lookup count standing
 * for the number of scans.
 */
#include "apps/InstalledApps.hpp"

#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using testing::ContextFixture;

class InstalledAppsTest : public ContextFixture {
protected:
    // A test that needs other applications replaces this list before its first refresh.
    void SetUp() override { fakes.catalogue.apps = {{"Viewer", "viewer", "/apps/viewer.desktop"}}; }

    InstalledApps& apps() { return context().installedApps(); }
    int scans() const { return fakes.catalogue.lookups; }

    std::vector<std::string> sortedNames() {
        std::vector<std::string> names;
        for (const auto& app : apps().sorted()) {
            names.push_back(app.name);
        }
        return names;
    }
};

TEST_F(InstalledAppsTest, ScansRunOnTheQueueAtMostOncePerThirtySeconds) {
    apps().refresh();
    EXPECT_EQ(scans(), 0) << "the scan is queued, not run inline";
    EXPECT_TRUE(apps().sorted().empty());
    fakes.queue.runPending();
    EXPECT_EQ(scans(), 1);
    EXPECT_EQ(apps().all().size(), 1u);

    // 29.9 seconds after the first scan a refresh is dropped; the 0.1 added below makes exactly
    // 30, which is enough for the next one.
    fakes.queue.advance(29.9);
    apps().refresh();
    fakes.queue.runPending();
    EXPECT_EQ(scans(), 1);

    fakes.queue.advance(0.1);
    apps().refresh();
    apps().refresh();
    fakes.queue.runPending();
    EXPECT_EQ(scans(), 3) << "both calls came before the first queued scan ran";
}

TEST_F(InstalledAppsTest, SortsNaturallyWithoutRegardToCaseOrEncodingAndKeepsOneRecordPerId) {
    fakes.catalogue.apps = {
        {"zebra", "zebra", "/a/zebra.desktop"},
        {"Banana", "banana", "/a/banana.desktop"},
        // "Ábaco" with the accent as a combining mark: sorts among the a's, as the composed
        // letter would.
        {"A\u0301baco", "abaco", "/a/abaco.desktop"},
        {"apple", "apple", "/a/apple.desktop"},
        {"Apricot", "apricot", "/a/apricot.desktop"},
        {"Old Banana", "banana", "/b/banana.desktop"},
        {"Calculator 122", "calc122", "/a/calc122.desktop"},
        {"Calculator 32", "calc32", "/a/calc32.desktop"},
        {"calculator 4", "calc4", "/a/calc4.desktop"},
    };
    apps().refresh();
    fakes.queue.runPending();

    // Nine records give eight names, because two share the id banana. The one kept sorts under its
    // own name, Old Banana, and digits compare as numbers, so 4 comes before 32 and 32 before 122.
    EXPECT_EQ(sortedNames(),
              (std::vector<std::string>{"A\u0301baco", "apple", "Apricot", "calculator 4",
                                        "Calculator 32", "Calculator 122", "Old Banana", "zebra"}));
    EXPECT_EQ(apps().all().size(), apps().sorted().size());
    EXPECT_EQ(apps().app("banana")->path, "/b/banana.desktop") << "the later record wins";
    EXPECT_FALSE(apps().app("missing"));
}

TEST_F(InstalledAppsTest, ReportedChangesAreScannedWithinTheSameLimit) {
    int told = 0;
    const Subscription observer = apps().addScanObserver([&] { ++told; });
    fakes.catalogue.reportChange();
    fakes.queue.advance(60);
    EXPECT_EQ(scans(), 0) << "a catalogue nobody has read stays unscanned";

    apps().refresh();
    fakes.queue.runPending();
    fakes.queue.advance(10);
    fakes.catalogue.apps.push_back({"Editor", "editor", "/apps/editor.desktop"});
    fakes.catalogue.reportChange();
    fakes.catalogue.reportChange();
    // The scan ran 10 seconds before the reports, so 19.9 more stay just inside the limit and the
    // next 0.1 reaches 30.
    fakes.queue.advance(19.9);
    EXPECT_EQ(scans(), 1);
    fakes.queue.advance(0.1);
    EXPECT_EQ(scans(), 2) << "caught up once, when the limit ends";
    EXPECT_TRUE(apps().app("editor"));

    // 40 seconds after the last scan the limit is over, so a report is scanned on the next turn of
    // the queue, without a wait.
    fakes.queue.advance(40);
    fakes.catalogue.reportChange();
    fakes.queue.runPending();
    EXPECT_EQ(scans(), 3);
    // One call for each scan: the refresh, the delayed catch-up and the last report.
    EXPECT_EQ(told, 3);
}

}  // namespace
}  // namespace waypointer
