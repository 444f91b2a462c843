/*
 * Runs CloudConfigSync against an in-memory document store, a hand-set clock and a queue with
 * virtual time, so that imports, uploads and questions can be checked without waiting. A test
 * seeds preferences, calls `start`, then either lets a document arrive and advances the queue, or
 * changes a setting and reads what was written. The stored time of the last sync links the two
 * directions: without one, a document from elsewhere leads to a question, and with one, the
 * document's timestamp is weighed against it. The later tests join two machines, over one store or
 * over two stores copied by hand, and expect both to end alike.
 */
#include "settings/CloudConfigSync.hpp"

#include <gtest/gtest.h>

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"
#include "testing/FakeCloudKeyValueStore.hpp"
#include "testing/FakeModalAlerts.hpp"
#include "testing/FakePlatform.hpp"

namespace waypointer {
namespace {

using namespace std::chrono;
using nlohmann::json;
using testing::FakeCloudKeyValueStore;
using testing::FakeModalAlerts;

// The timestamp in a document counts seconds from this instant, so the helpers must use the same
// zero point as the decoder or the age comparisons shift.
const Config::TimePoint referenceDate = sys_days{year{2001} / 1 / 1};
// The clock of a machine starts here, at 20:00 UTC. The seeded texts that end in 19:00:00Z and
// 21:00:00Z are therefore one hour before and one hour after it.
const Config::TimePoint december16 = sys_days{year{2026} / 12 / 16} + hours{20};

// Keeps the fraction as a double. At roughly 8.2e8 seconds neighbouring doubles lie about 1.2e-7
// apart, so a difference of one microsecond still survives, which the test of later documents
// depends on.
double secondsSinceReference(Config::TimePoint time) {
    return duration<double>(time - referenceDate).count();
}

// A main set with a single cell, the top one. Type 0 is read back as `ActionType::app`.
json mainSetWithTop(const std::string& bundleId) {
    return {{"id", 0}, {"t", {{"stringValue", bundleId}, {"type", 0}}}};
}

// A document written elsewhere at `written`, carrying the top cell and the safe area.
std::string document(Config::TimePoint written, const std::string& top, int safeArea) {
    // The set is dumped to text first and then placed as a string, so it is JSON inside JSON,
    // while numbers sit under "int". The bundle id and version differ from the ones this program
    // writes, and the document is still expected to be accepted.
    return json{{"bundleId", "com.quillbyte.WaypointerPro"},
                {"version", "2.1"},
                {"timestamp", secondsSinceReference(written)},
                {"defaults",
                 {{"mainReticleSpec", {{"string", mainSetWithTop(top).dump()}}},
                  {"safeAreaSize", {{"int", safeArea}}},
                  {"iCloudSync", {{"int", 1}}}}}}
        .dump();
}

// One machine with syncing on, over fake platform services; tests seed the preferences before
// `start`.
struct SyncedMachine {
    // A machine with its own store, or one of several sharing `shared`.
    explicit SyncedMachine(FakeCloudKeyValueStore* shared = nullptr)
        : cloud(shared ? *shared : ownCloud) {
        // The members are built before this body runs, so the context already exists when the seed
        // is stored. Seeds made later by a test, up to `start`, count in the same way, and a test
        // can replace this one with 0.
        fakes.store.seed("iCloudSync", 1);
    }

    // Starts syncing as the program does at launch.
    void start() {
        // The clock is passed as a function that reads `now` through `this`, so a test can move
        // the time after the start. The observers below capture `this` as well, so a machine must
        // stay at its address once started.
        sync = std::make_unique<CloudConfigSync>(CloudConfigSync::Services{
            context.defaults(), context.reticleSpecModel(), context.notifications(), cloud, alerts,
            fakes.alerts, fakes.log, context.platform().conventions, [this] { return now; }});
        // The counters are attached after the start, so a notification posted during `start`
        // itself would not be counted.
        sync->start();
        importsSeen = context.notifications().addObserver(
            Notifications::configImported, [this](const Notification&) { ++imports; });
        cellUpdatesSeen = context.notifications().addObserver(
            Notifications::appsUpdated, [this](const Notification&) { ++cellUpdates; });
    }

    // A document arrives from another machine and the changes settle.
    void arrive(const std::string& text) {
        // Two seconds is exactly the quiet time after which a change is looked at. A shorter
        // advance would leave the import pending and the checks that follow would see the old
        // values.
        cloud.arrive("config", text);
        fakes.queue.advance(2);
    }

    Defaults& defaults() { return context.defaults(); }
    ReticleSpecModel& model() { return context.reticleSpecModel(); }
    // Gives the newest upload in decoded form. It is empty when nothing was written, so tests
    // assert on it before they read its fields.
    std::optional<Config> lastWritten() const {
        return cloud.writes.empty() ? std::nullopt : Config::fromJsonText(cloud.writes.back());
    }

    // The order of the members matters. The context is made from the fakes, and `cloud` may refer
    // to `ownCloud`, so those come first. Destruction runs backwards: the subscriptions and the
    // sync object end while the services handed to them still exist.
    testing::FakePlatform fakes;
    AppContext context{fakes.platform()};
    FakeCloudKeyValueStore ownCloud;
    FakeCloudKeyValueStore& cloud;
    // Holds the questions that need an answer. Notices that only tell something go to
    // `fakes.alerts`, so the two lists are checked separately. Unless a test sets `answer`, the
    // question about the first document is answered in favour of importing.
    FakeModalAlerts alerts;
    // Advancing the queue does not move this clock. A test that needs a later timestamp has to add
    // to it.
    Config::TimePoint now = december16;
    int imports = 0;
    int cellUpdates = 0;
    std::unique_ptr<CloudConfigSync> sync;
    Subscription importsSeen;
    Subscription cellUpdatesSeen;
};

// No last sync is seeded, which is what makes this a first contact and brings up the question.
TEST(CloudConfigSync, AcceptingTheFirstDocumentAppliesItAtOnce) {
    SyncedMachine machine;
    machine.start();
    const auto written = december16 - hours{1};
    machine.arrive(document(written, "org.gnome.Terminal", 40));

    ASSERT_EQ(machine.alerts.shown.size(), 1u);
    EXPECT_EQ(machine.alerts.shown[0].messageText, "Existing Sync Folder Configuration");
    EXPECT_EQ(machine.alerts.shown[0].informativeText,
              "Do you want to import your existing sync folder configuration?");
    EXPECT_EQ(machine.alerts.shown[0].buttons,
              (std::vector<std::string>{"Yes", "No, upload my current configuration"}));

    EXPECT_EQ(machine.model().mainSpec().actionAt(Directional::t),
              (Action{"org.gnome.Terminal", ActionType::app}));
    // Compared as parsed JSON, so the order of keys or the spacing in the stored text does not
    // matter.
    EXPECT_EQ(json::parse(machine.fakes.store.objectForKey("mainReticleSpec")->get<std::string>()),
              mainSetWithTop("org.gnome.Terminal"));
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 40);
    // The last sync becomes the time the document was written, one hour before this machine's
    // clock, and not the time of the import. Taking the clock instead would make a document
    // written elsewhere during that hour look old.
    EXPECT_EQ(machine.defaults().lastCloudSync().value(), written);
    EXPECT_EQ(machine.imports, 1);
    EXPECT_EQ(machine.cellUpdates, 1);
    EXPECT_FALSE(machine.defaults().isImportingConfig);
    // What was imported is not written back.
    EXPECT_TRUE(machine.cloud.writes.empty());
}

// Each row gives the index of the button pressed, or none. The answers lead to three outcomes:
// import, upload, or neither.
TEST(CloudConfigSync, DecliningTheFirstDocumentUploadsThisMachinesConfiguration) {
    struct Case {
        const char* name;
        std::optional<std::size_t> answer;
        bool applied;
        bool uploaded;
    };
    const Case cases[] = {
        {"yes", 0, true, false},
        {"no, upload", 1, false, true},
        {"no answer", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncedMachine machine;
        machine.alerts.answer = c.answer;
        machine.start();
        machine.arrive(document(december16 - hours{1}, "org.gnome.Terminal", 40));

        // 25 is the value in force when nothing is stored, so it shows that the document's 40 was
        // not taken.
        EXPECT_EQ(machine.defaults().safeAreaSize().value(), c.applied ? 40 : 25);
        EXPECT_EQ(machine.imports, c.applied ? 1 : 0);
        ASSERT_EQ(machine.cloud.writes.size(), c.uploaded ? 1u : 0u);
        if (c.uploaded) {
            const auto uploaded = machine.lastWritten();
            ASSERT_TRUE(uploaded);
            EXPECT_EQ(uploaded->defaults.at("safeAreaSize"), CodableDefault{.intValue = 25});
            // The upload's own timestamp is recorded as the last sync. When the store then reports
            // that document it is equal and not later, so it raises no question.
            EXPECT_EQ(machine.defaults().lastCloudSync().value(), uploaded->timestamp);
        } else if (!c.applied) {
            // Without an answer no sync is recorded, so the machine remains at first contact.
            EXPECT_EQ(machine.defaults().lastCloudSync().value(), std::nullopt);
        }
        // The store reports the upload too; this machine does not ask about its own document.
        machine.fakes.queue.advance(2);
        EXPECT_EQ(machine.alerts.shown.size(), 1u);
    }
}

TEST(CloudConfigSync, AfterTheFirstOnlyALaterDocumentIsApplied) {
    struct Case {
        const char* name;
        Config::TimePoint written;
        bool applied;
    };
    // The same instant as the text seeded below, 19:00 UTC. The comparison is strict: an equal
    // timestamp is not applied, and one microsecond more is enough.
    const auto lastSync = december16 - hours{1};
    const Case cases[] = {
        {"earlier", lastSync - seconds{1}, false},
        {"equal", lastSync, false},
        {"a microsecond later", lastSync + microseconds{1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncedMachine machine;
        machine.fakes.store.seed("lastCloudSync", "2026-12-16T19:00:00Z");
        machine.start();
        machine.arrive(document(c.written, "org.gnome.Terminal", 40));

        EXPECT_TRUE(machine.alerts.shown.empty());
        EXPECT_EQ(machine.defaults().safeAreaSize().value(), c.applied ? 40 : 25);
        EXPECT_EQ(machine.defaults().lastCloudSync().value(), c.applied ? c.written : lastSync);
    }
}

// Every change restarts the two seconds of quiet. Changes come at 0, 1.5 and 3 seconds, and the
// loop ends at 4.5, when the last one is only 1.5 seconds old, so nothing is imported yet. The
// further half second completes the wait at 5, and only the document with 32 is taken.
TEST(CloudConfigSync, ABurstOfChangesLeadsToOneImportOfTheLastDocument) {
    SyncedMachine machine;
    machine.fakes.store.seed("lastCloudSync", "2026-12-16T19:00:00Z");
    machine.start();
    for (int safeArea = 30; safeArea <= 32; ++safeArea) {
        machine.cloud.arrive(
            "config", document(december16 + seconds{safeArea}, "org.gnome.Terminal", safeArea));
        machine.fakes.queue.advance(1.5);
    }
    EXPECT_EQ(machine.imports, 0);
    machine.fakes.queue.advance(0.5);
    EXPECT_EQ(machine.imports, 1);
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 32);
}

TEST(CloudConfigSync, ADocumentThatDoesNotDecodeIsLeftAsItIsAndLoggedOnce) {
    SyncedMachine machine;
    machine.fakes.store.seed("safeAreaSize", 30);
    machine.start();
    // This is well-formed JSON without a timestamp, so it is the decoding into a configuration
    // that fails, not the parsing.
    const std::string corrupt = R"({"bundleId":"w","version":"30","defaults":{}})";
    machine.arrive(corrupt);

    EXPECT_TRUE(machine.alerts.shown.empty());
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 30);
    EXPECT_EQ(machine.imports, 0);
    // The text must stay exactly as it arrived, and no upload may replace it, because it may still
    // hold someone's settings.
    EXPECT_EQ(machine.cloud.texts.at("config"), corrupt);
    EXPECT_TRUE(machine.cloud.writes.empty());
    EXPECT_EQ(machine.fakes.log.lines,
              (std::vector<testing::FakeLog::Line>{
                  {LogLevel::error,
                   "com-quillbyte-Waypointer the configuration document in the sync folder is "
                   "not valid; it is left as it is and nothing is imported"}}));
}

// The queue is not advanced before the first checks, so the upload has to happen within the change
// itself. The document carries the other synced settings too, not just the changed one: the safe
// area appears with 25 although only a cell was set.
TEST(CloudConfigSync, ALocalChangeOfASyncedSettingWritesTheDocument) {
    SyncedMachine machine;
    machine.start();
    machine.model().setMainAction(Action{"org.gnome.Terminal", ActionType::app}, Directional::t);

    ASSERT_EQ(machine.cloud.writes.size(), 1u);
    const auto written = machine.lastWritten();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->bundleId, "waypointer");
    EXPECT_EQ(written->version, "30");
    EXPECT_EQ(written->timestamp, december16);
    EXPECT_EQ(written->defaults.at("mainReticleSpec").stringValue,
              machine.defaults().mainReticleSpec().value());
    EXPECT_EQ(written->defaults.at("safeAreaSize"), CodableDefault{.intValue = 25});
    EXPECT_EQ(written->defaults.at("iCloudSync"), CodableDefault{.intValue = 1});
    EXPECT_EQ(machine.defaults().lastCloudSync().value(), december16);

    machine.now += seconds{5};
    machine.defaults().safeAreaSize().setValue(40);
    ASSERT_EQ(machine.cloud.writes.size(), 2u);
    EXPECT_EQ(machine.lastWritten()->defaults.at("safeAreaSize"), CodableDefault{.intValue = 40});

    // The store reports both writes; neither is imported back.
    machine.fakes.queue.advance(2);
    EXPECT_TRUE(machine.alerts.shown.empty());
    EXPECT_EQ(machine.imports, 0);
}

// The far set, the centre cell of the main set and the first ring's distance are not synced, so
// changing them writes nothing. Switching sync off also stops the observing of the store, and the
// switch itself is not uploaded.
TEST(CloudConfigSync, NothingIsWrittenForOtherSettingsOrWhileSyncIsOff) {
    SyncedMachine machine;
    machine.start();
    const Action terminal{"org.gnome.Terminal", ActionType::app};
    machine.model().setFarAction(terminal, Directional::t);
    machine.model().setMainAction(terminal, Directional::c);
    machine.defaults().firstRingDist().setValue(300);
    EXPECT_TRUE(machine.cloud.writes.empty());

    machine.defaults().iCloudSync().setBool(false);
    EXPECT_FALSE(machine.cloud.observed());
    machine.model().setMainAction(terminal, Directional::t);
    machine.defaults().safeAreaSize().setValue(40);
    EXPECT_TRUE(machine.cloud.writes.empty());
}

// The document of another machine is never overwritten unasked when syncing is switched on.
TEST(CloudConfigSync, SwitchingSyncOnLooksAtTheDocumentFirstAndWritesOnlyWithoutOne) {
    // Replaces the 1 seeded by the constructor, so that the machine starts with sync off.
    SyncedMachine machine;
    machine.fakes.store.seed("iCloudSync", 0);
    machine.start();
    EXPECT_FALSE(machine.cloud.observed());

    machine.defaults().iCloudSync().setBool(true);
    EXPECT_TRUE(machine.cloud.observed());
    ASSERT_EQ(machine.cloud.writes.size(), 1u);
    EXPECT_EQ(machine.lastWritten()->defaults.at("iCloudSync"), CodableDefault{.intValue = 1});

    machine.defaults().iCloudSync().setBool(false);
    // Placed directly in the store, with no report of a change, so the document can be found only
    // if switching sync on looks for it. It is an hour later than the clock used for the first
    // upload and therefore counts as newer.
    machine.cloud.texts["config"] = document(december16 + hours{1}, "org.gnome.Terminal", 40);
    machine.defaults().iCloudSync().setBool(true);
    EXPECT_EQ(machine.cloud.writes.size(), 1u);
    machine.fakes.queue.advance(2);
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 40);
}

// Differs from switching sync on: an empty store is observed but receives no upload at launch. A
// document already present goes through the same two seconds of waiting as an arriving one, so the
// question does not appear during `start`.
TEST(CloudConfigSync, AtStartTheDocumentAlreadyThereIsLookedAtAndNothingIsWritten) {
    SyncedMachine empty;
    empty.start();
    empty.fakes.queue.advance(2);
    EXPECT_TRUE(empty.cloud.observed());
    EXPECT_TRUE(empty.cloud.writes.empty());

    SyncedMachine machine;
    machine.cloud.texts["config"] = document(december16 - hours{1}, "org.gnome.Terminal", 40);
    machine.start();
    EXPECT_TRUE(machine.alerts.shown.empty());
    machine.fakes.queue.advance(2);
    EXPECT_EQ(machine.alerts.shown.size(), 1u);
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 40);
}

// Changes keep arriving while the person decides; they are looked at once the answer is in,
// instead of asking a second time over the first question.
TEST(CloudConfigSync, ChangesArrivingWhileTheQuestionIsOpenWaitForTheAnswer) {
    SyncedMachine machine;
    machine.start();
    // Runs inside the open question, so the queue is advanced from within a task that the queue is
    // running. The second document becomes due there, and must neither open another question nor
    // be lost.
    machine.alerts.whileShown = [&machine] {
        machine.cloud.arrive("config", document(december16, "org.gnome.Terminal", 50));
        machine.fakes.queue.advance(2);
    };
    machine.arrive(document(december16 - hours{1}, "org.gnome.Terminal", 40));
    machine.alerts.whileShown = nullptr;
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 40);

    // The postponed look needs its own two seconds. By then the first answer has recorded a last
    // sync of 19:00, so the document of 20:00 is later and is applied without asking.
    machine.fakes.queue.advance(2);
    EXPECT_EQ(machine.alerts.shown.size(), 1u);
    EXPECT_EQ(machine.defaults().safeAreaSize().value(), 50);
}

// The last sync is seeded an hour ahead of the clock. A document stamped with the clock's 20:00
// would be ignored as old by machines that had taken the one of 21:00, so the stamp is the last
// sync plus one microsecond.
TEST(CloudConfigSync, ADocumentWrittenHereIsLaterThanTheLastOneTakenWhateverTheClock) {
    SyncedMachine machine;
    machine.fakes.store.seed("lastCloudSync", "2026-12-16T21:00:00Z");
    machine.start();
    machine.defaults().safeAreaSize().setValue(40);
    ASSERT_TRUE(machine.lastWritten());
    EXPECT_EQ(machine.lastWritten()->timestamp, december16 + hours{1} + microseconds{1});
}

// A failed upload must not be recorded as a sync. The failure is told through the notice and one
// log line, and the notice carries the store's reason.
TEST(CloudConfigSync, AFailedWriteIsShownAndLeavesTheLastSync) {
    SyncedMachine machine;
    machine.cloud.failWritesWith = "/sync/config.json: Permission denied";
    machine.start();
    machine.defaults().safeAreaSize().setValue(40);

    EXPECT_EQ(machine.defaults().lastCloudSync().value(), std::nullopt);
    ASSERT_EQ(machine.fakes.alerts.shown.size(), 1u);
    EXPECT_EQ(machine.fakes.alerts.shown[0].title, "Configuration not synced");
    EXPECT_NE(machine.fakes.alerts.shown[0].message.find("Permission denied"), std::string::npos);
    EXPECT_EQ(machine.fakes.log.lines.size(), 1u);
}

// One unreadable set stops the whole document: the safe area stays 25 although its 40 could be
// read. Both the first contact and the later state are covered, and neither asks a question, since
// there is nothing that could be applied.
TEST(CloudConfigSync, ADocumentWithASetThisVersionCannotReadLeavesTheCellsAndIsToldOnce) {
    for (const bool firstContact : {true, false}) {
        SCOPED_TRACE(firstContact ? "first contact" : "in step before");
        SyncedMachine machine;
        const std::string ownSet = mainSetWithTop("org.gnome.Evolution").dump();
        machine.fakes.store.seed("mainReticleSpec", ownSet);
        if (!firstContact) {
            machine.fakes.store.seed("lastCloudSync", "2026-12-16T19:00:00Z");
        }
        machine.start();
        auto unreadable = json::parse(document(december16, "org.gnome.Terminal", 40));
        // Valid JSON, but not in the form of a set. The document around it still decodes, so this
        // takes a different path from a corrupt document.
        unreadable["defaults"]["mainReticleSpec"]["string"] = R"({"cells":[]})";
        machine.arrive(unreadable.dump());
        // The same document arrives a second time to show that the log line and the notice are not
        // repeated.
        machine.arrive(unreadable.dump());

        EXPECT_TRUE(machine.alerts.shown.empty());
        EXPECT_EQ(machine.model().mainSpec().actionAt(Directional::t),
                  (Action{"org.gnome.Evolution", ActionType::app}));
        EXPECT_EQ(machine.defaults().mainReticleSpec().value(), ownSet);
        EXPECT_EQ(machine.defaults().safeAreaSize().value(), 25);
        EXPECT_EQ(machine.imports, 0);
        EXPECT_TRUE(machine.cloud.writes.empty());
        EXPECT_EQ(machine.fakes.log.lines.size(), 1u);
        ASSERT_EQ(machine.fakes.alerts.shown.size(), 1u);
        EXPECT_EQ(machine.fakes.alerts.shown[0].title,
                  "Configuration from the sync folder not applied");

        // A readable document after it is taken as usual.
        machine.arrive(document(december16 + seconds{1}, "org.gnome.Terminal", 40));
        EXPECT_EQ(machine.defaults().safeAreaSize().value(), 40);
    }
}

// Two machines on one shared store, each with its own clock and virtual time, start in step
// with one document and then change cells a second apart, each uploading at once.
struct TwoMachines {
    // Both machines must be started before the document arrives, so that each observes the store
    // and takes it. Each is at first contact here and accepts, which leaves one question in its
    // list and a last sync of 19:00.
    TwoMachines() {
        for (SyncedMachine* machine : {&a, &b}) {
            machine->start();
        }
        shared.arrive("config", document(december16 - hours{1}, "org.gnome.Terminal", 40));
        settle();
    }

    // Lets both machines take every change until nothing more is written.
    void settle() {
        // What one machine takes in can make it write again, and the other then has to take that.
        // Several alternating rounds let such replies run out, with two seconds each for the quiet
        // time.
        for (int round = 0; round < 5; ++round) {
            a.fakes.queue.advance(2);
            b.fakes.queue.advance(2);
        }
    }

    // Declared before the machines, which hold references to it, so it is built before them and
    // destroyed after them.
    FakeCloudKeyValueStore shared;
    SyncedMachine a{&shared};
    SyncedMachine b{&shared};
};

// The second machine's clock may be ahead or well behind: its document counts either way.
TEST(CloudConfigSync, TwoMachinesChangingDifferentCellsAtOnceBothKeepBothChanges) {
    // With the offset of minus 3600 seconds the second clock reads 19:00, the same as its last
    // sync. Its document is then stamped only microseconds after that, well before the first
    // machine's 20:00, and its changes must still be joined in.
    for (const auto clockOffset : {seconds{1}, -seconds{3600}}) {
        SCOPED_TRACE(clockOffset.count());
        TwoMachines machines;
        const Action mail{"org.gnome.Evolution", ActionType::app};
        const Action chat{"org.gnome.Polari", ActionType::app};
        machines.a.model().setMainAction(mail, Directional::l);
        // Only the first machine's queue moves. The second has not yet run its delayed look at
        // that change when it makes its own.
        machines.a.fakes.queue.advance(1);
        machines.b.now += clockOffset;
        machines.b.model().setMainAction(chat, Directional::r);
        machines.b.defaults().safeAreaSize().setValue(60);
        machines.settle();

        for (SyncedMachine* machine : {&machines.a, &machines.b}) {
            SCOPED_TRACE(machine == &machines.a ? "a" : "b");
            const ReticleSpec& set = machine->model().mainSpec();
            EXPECT_EQ(set.actionAt(Directional::t),
                      (Action{"org.gnome.Terminal", ActionType::app}));
            EXPECT_EQ(set.actionAt(Directional::l), mail);
            EXPECT_EQ(set.actionAt(Directional::r), chat);
            EXPECT_EQ(machine->defaults().safeAreaSize().value(), 60);
            EXPECT_TRUE(machine->fakes.alerts.shown.empty());
        }
        // The document left in the store must hold the joined set as well, or a third machine
        // would receive only part of the changes.
        const auto shared = Config::fromJsonText(machines.shared.texts.at("config"));
        ASSERT_TRUE(shared);
        EXPECT_EQ(ReticleSpec::fromJsonText(*shared->defaults.at("mainReticleSpec").stringValue),
                  machines.a.model().mainSpec());
    }
}

// Both machines changed the same cell: the one that hears of it asks which to keep, and both
// end with the answer, whichever it is.
TEST(CloudConfigSync, TwoMachinesChangingTheSameCellAtOnceAskWhichToKeepAndEndAlike) {
    const Action mail{"org.gnome.Evolution", ActionType::app};
    const Action chat{"org.gnome.Polari", ActionType::app};
    for (const std::size_t answer : {0u, 1u}) {
        SCOPED_TRACE(answer == 0 ? "keep this computer's" : "use the other computer's");
        TwoMachines machines;
        for (SyncedMachine* machine : {&machines.a, &machines.b}) {
            // Set only after the machines are in step. During their construction, answer 1 would
            // have meant uploading their own configuration instead of taking the shared document.
            machine->alerts.answer = answer;
        }
        machines.a.model().setMainAction(mail, Directional::l);
        machines.a.fakes.queue.advance(1);
        machines.b.now += seconds{1};
        machines.b.model().setMainAction(chat, Directional::l);
        machines.settle();

        // The questions since the machines first took the shared document.
        std::vector<ModalAlert> asked;
        for (SyncedMachine* machine : {&machines.a, &machines.b}) {
            for (const ModalAlert& alert : machine->alerts.shown) {
                if (alert.messageText == "Cells Changed on Two Computers") {
                    asked.push_back(alert);
                }
            }
        }
        // One question in total: the machine that did not ask accepts the outcome without putting
        // the same choice again.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].informativeText.find("changed the left cell"), std::string::npos)
            << asked[0].informativeText;
        // Which machine asks is left open, so it is found from the last question shown on the
        // first one. "Mine" and "theirs" are then seen from the machine that asked: if that is the
        // first, answer 0 keeps its mail cell on both.
        const bool askedOnA = machines.a.alerts.shown.back().messageText == asked[0].messageText;
        const Action& mine = askedOnA ? mail : chat;
        const Action& theirs = askedOnA ? chat : mail;
        const auto kept = machines.a.model().mainSpec().actionAt(Directional::l);
        EXPECT_EQ(kept, answer == 0 ? mine : theirs);
        EXPECT_EQ(machines.b.model().mainSpec().actionAt(Directional::l), kept);
    }
}

// Each machine has a folder of its own that a sync tool carries to the other a few seconds
// later, by when each has taken its own document back: the second machine's document, written
// before the first machine's arrived there, lacks that change without having undone it.
TEST(CloudConfigSync, ADocumentWrittenWithoutThisMachinesLastChangeKeepsThatChange) {
    SyncedMachine a;
    SyncedMachine b;
    for (SyncedMachine* machine : {&a, &b}) {
        machine->start();
        machine->arrive(document(december16 - hours{1}, "org.gnome.Terminal", 40));
    }
    const Action mail{"org.gnome.Evolution", ActionType::app};
    const Action chat{"org.gnome.Polari", ActionType::app};
    a.model().setMainAction(mail, Directional::l);
    // Lets the first machine take its own document back before the other's comes, so its change no
    // longer counts as a fresh upload when the two are compared.
    a.fakes.queue.advance(2);
    // Stamps the second document one second later than the first, so it is the newer one when it
    // is carried over, even though it lacks the left cell.
    b.now += seconds{1};
    b.model().setMainAction(chat, Directional::r);
    b.fakes.queue.advance(2);

    // The tool keeps the later document, and carries the joined one back.
    a.arrive(b.cloud.texts.at("config"));
    // By now the first machine has joined both changes and written the result to its own store.
    // That text is read here, so this step must follow the arrival above.
    b.arrive(a.cloud.texts.at("config"));

    for (SyncedMachine* machine : {&a, &b}) {
        SCOPED_TRACE(machine == &a ? "a" : "b");
        EXPECT_EQ(machine->model().mainSpec().actionAt(Directional::l), mail);
        EXPECT_EQ(machine->model().mainSpec().actionAt(Directional::r), chat);
    }
}

}  // namespace
}  // namespace waypointer
