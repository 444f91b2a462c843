#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "Drops.hpp"

namespace waypointer::e2e {
namespace {

namespace fs = std::filesystem;

const std::string invalidDocumentLine =
    "the configuration document in the sync folder is not valid";

// Two machines sharing a sync folder: this test's desktop runs the first, a second private
// desktop (its own X server, window manager and session bus) runs the second, each with its
// own configuration folder.
class ConfigSyncing : public Drops {
protected:
    void SetUp() override {
        Drops::SetUp();
        syncFolder_ = root_ / "shared-sync";
        secondConfigHome_ = root_ / "second-config";
        installFixtureApp("fixture-sketch", "FixtureSketch", "accessories-text-editor");
        installFixtureApp("fixture-notes", "FixtureNotes", "accessories-text-editor");
    }

    void TearDown() override {
        if (secondDesktop_) {
            // Ending the program ends its desktop session too.
            if (secondWaypointer_ > 0) {
                kill(secondWaypointer_, SIGTERM);
            }
            waitFor([&] { return !secondDesktop_->isRunning(); }, 20,
                    "the second desktop to end with its program");
            EXPECT_EQ(secondDesktop_->terminate(), 0);
            if (HasFailure()) {
                std::cerr << "the second waypointer's stderr:\n"
                          << readFile(secondErrors()) << "\n";
            }
        }
        Drops::TearDown();
    }

    // Syncing on, the folder shared, and all cells empty.
    nlohmann::json syncingPreferences() const {
        return {{"iCloudSync", 1},
                {"syncFolder", syncFolder_.string()},
                {"mainReticleSpec", R"({"id":0})"}};
    }

    fs::path secondErrors() const { return root_ / "second-waypointer.stderr"; }
    fs::path secondPreferences() const {
        return secondConfigHome_ / "waypointer" / "preferences.json";
    }

    // Both machines have already taken a document with all cells empty, and the sync folder
    // still holds it: each has a record of that shared state, so neither asks before it joins
    // what comes next.
    nlohmann::json preferencesAfterASync() {
        const std::string emptySet = R"({"id":0})";
        const nlohmann::json document = {
            {"bundleId", "waypointer"},
            {"version", "1"},
            {"timestamp", 700000000},
            {"defaults",
             {{"mainReticleSpec", {{"string", emptySet}}}, {"iCloudSync", {{"int", 1}}}}}};
        fs::create_directories(syncFolder_);
        writeFile(syncFolder_ / "config.json", document.dump());
        auto preferences = syncingPreferences();
        preferences["lastCloudSync"] = "2023-03-08T20:26:40Z";
        preferences["lastSyncedConfig"] = document.dump();
        return preferences;
    }

    // Starts the second machine's program on a desktop of its own and waits until it answers.
    void startSecondMachine() { startSecondMachine(syncingPreferences()); }
    void startSecondMachine(const nlohmann::json& preferences) {
        writeFile(secondPreferences(), preferences.dump());
        const fs::path sessionRecord = root_ / "second-session";
        auto environment = this->environment();
        environment["XDG_CONFIG_HOME"] = secondConfigHome_.string();
        environment["XDG_STATE_HOME"] = (root_ / "second-state").string();
        // The shell records the desktop and its own process, which becomes the program's.
        secondDesktop_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{
                WAYPOINTER_DESKTOP_SESSION, "sh", "-c",
                "printf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$DBUS_SESSION_BUS_ADDRESS\" $$ "
                "> \"$0.part\" && mv \"$0.part\" \"$0\" && exec \"$1\"",
                sessionRecord.string(), WAYPOINTER_BINARY},
            environment, secondErrors());
        waitFor([&] { return fs::exists(sessionRecord); }, 60, "the second desktop to start");
        std::istringstream record(readFile(sessionRecord));
        std::string display;
        std::string bus;
        record >> display >> bus >> secondWaypointer_;
        secondDesktopVariables_ = "DISPLAY=" + display + " DBUS_SESSION_BUS_ADDRESS='" + bus + "' ";
        driveDesktop(secondDesktopVariables_);
        waitFor([&] { return programAnswers(); }, 20, "the second waypointer to finish starting");
        driveDesktop("");
    }

    // The application in the main set's cell at `position` of a preferences file, or of the
    // sync folder's document; an empty text where there is none.
    static std::string cellOf(const nlohmann::json& setText, const std::string& position) {
        if (!setText.is_string()) {
            return "";
        }
        const auto set = nlohmann::json::parse(setText.get<std::string>(), nullptr, false);
        return set.is_object() && set.contains(position)
                   ? set[position].value("stringValue", std::string())
                   : "";
    }
    static std::string storedCell(const fs::path& preferences, const std::string& position) {
        const auto stored = nlohmann::json::parse(readFile(preferences), nullptr, false);
        return stored.is_object()
                   ? cellOf(stored.value("mainReticleSpec", nlohmann::json()), position)
                   : "";
    }
    std::string documentCell(const std::string& position) const {
        const auto document =
            nlohmann::json::parse(readFile(syncFolder_ / "config.json"), nullptr, false);
        if (!document.is_object() || !document.contains("defaults")) {
            return "";
        }
        const auto& defaults = document["defaults"];
        return defaults.contains("mainReticleSpec")
                   ? cellOf(defaults["mainReticleSpec"].value("string", nlohmann::json()), position)
                   : "";
    }

    static std::string firstLine(const CommandResult& result) {
        return result.output.substr(0, result.output.find('\n'));
    }

    // The second machine's first-contact alert, or an empty text while none shows.
    std::string alertWindow() const {
        return firstLine(run(secondDesktopVariables_ +
                             "xdotool search --onlyvisible --name "
                             "'^Existing Sync Folder Configuration' 2>/dev/null"));
    }
    bool alertShown() const { return !alertWindow().empty(); }

    fs::path syncFolder_;
    fs::path secondConfigHome_;
    std::unique_ptr<ChildProcess> secondDesktop_;
    pid_t secondWaypointer_ = 0;
    std::string secondDesktopVariables_;
};

TEST_F(ConfigSyncing, ACellChangedOnOneMachineIsPerformedOnTheOtherOnceAccepted) {
    startSecondMachine();
    writePreferences(syncingPreferences());
    startWaypointer();

    // The first machine's top cell is taken over by a dropped application.
    dropApplicationOnto("fixture-sketch", 0, -90);
    waitFor(
        [&] {
            return readFile(syncFolder_ / "config.json").find("fixture-sketch") !=
                   std::string::npos;
        },
        10, "the first machine to write the configuration document");

    // The second asks before it takes another machine's configuration for the first time.
    driveDesktop(secondDesktopVariables_);
    waitFor([&] { return alertShown(); }, 20, "the second machine to ask");
    screenshot("config-sync-first-contact");
    // Return chooses "Yes" once the alert has the keyboard.
    const std::string alert = alertWindow();
    xdotool("windowactivate --sync " + alert);
    waitFor(
        [&] { return firstLine(run(secondDesktopVariables_ + "xdotool getwindowfocus")) == alert; },
        10, "the alert to take the keyboard focus");
    xdotool("key Return");
    waitFor([&] { return storedCell(secondPreferences(), "t") == "fixture-sketch"; }, 10,
            "the second machine to import the new cell");
    EXPECT_FALSE(alertShown());

    summonMoveAndRelease(0, -90);
    waitFor([&] { return startsOf("fixture-sketch") == 1; }, 10,
            "the second machine's top cell to start the application");
    waitFor([&] { return activeWindowClass().find("FixtureSketch") != std::string::npos; }, 10,
            "the application's window on the second machine's desktop");

    // A document that does not decode changes nothing on either machine, and stays.
    const std::string corrupt = R"({"bundleId":"elsewhere","version":"1","defaults":)";
    writeFile(root_ / "corrupt.json", corrupt);
    fs::rename(root_ / "corrupt.json", syncFolder_ / "config.json");
    waitFor(
        [&] {
            return countLines(secondErrors(),
                              "error: com-quillbyte-Waypointer " + invalidDocumentLine) == 1 &&
                   countLines(waypointerErrors_,
                              "error: com-quillbyte-Waypointer " + invalidDocumentLine) == 1;
        },
        10, "both machines to reject the document");
    EXPECT_EQ(readFile(syncFolder_ / "config.json"), corrupt);
    EXPECT_EQ(storedCell(secondPreferences(), "t"), "fixture-sketch");
    EXPECT_EQ(storedCell(preferencesFile_, "t"), "fixture-sketch");
    EXPECT_FALSE(alertShown());
    driveDesktop("");
}

// The first machine's drop and the second machine's hand edit come before either has taken the
// other's document (each waits for the store to settle first), so each document written lacks
// the other machine's change.
TEST_F(ConfigSyncing, CellsChangedOnTwoMachinesAtOnceBothSurviveOnBoth) {
    const auto preferences = preferencesAfterASync();
    startSecondMachine(preferences);
    writePreferences(preferences);
    startWaypointer();

    dropApplicationOnto("fixture-sketch", 0, -90);
    waitFor([&] { return documentCell("t") == "fixture-sketch"; }, 10,
            "the first machine to write the configuration document");

    // The second machine's bottom cell, set by hand in its preferences file as an editor saves.
    auto edited = nlohmann::json::parse(readFile(secondPreferences()));
    ASSERT_EQ(cellOf(edited["mainReticleSpec"], "t"), "");
    edited["mainReticleSpec"] = cellSet(0, {{"b", "fixture-notes"}}).dump();
    writeFile(root_ / "edited.json", edited.dump(2));
    fs::rename(root_ / "edited.json", secondPreferences());

    const auto bothChanges = [&](const std::function<std::string(const std::string&)>& cell) {
        return cell("t") == "fixture-sketch" && cell("b") == "fixture-notes";
    };
    waitFor(
        [&] {
            return bothChanges(
                       [&](const std::string& p) { return storedCell(preferencesFile_, p); }) &&
                   bothChanges(
                       [&](const std::string& p) { return storedCell(secondPreferences(), p); }) &&
                   bothChanges([&](const std::string& p) { return documentCell(p); });
        },
        20, "both changes on both machines and in the sync folder");

    // The second machine performs the first machine's cell.
    driveDesktop(secondDesktopVariables_);
    summonMoveAndRelease(0, -90);
    waitFor([&] { return startsOf("fixture-sketch") == 1; }, 10,
            "the second machine's top cell to start the application");
    driveDesktop("");
}

}  // namespace
}  // namespace waypointer::e2e
