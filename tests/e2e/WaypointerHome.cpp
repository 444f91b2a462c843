/*
 * Gives a test a temporary home of its own and runs the real program in it. SetUp makes the folder
 * and derives the paths the other methods share; entries and preferences are written there, and
 * startWaypointer launches the program with environment(), which points the XDG folders into that
 * home. What happened is read back from start records and the kept stderr, while a bus call tells
 * when the main thread has caught up. TearDown stops a program still held and deletes the folder
 * unless the test failed.
 */
#include "WaypointerHome.hpp"

#include <sstream>

namespace waypointer::e2e {

namespace {

const std::string busName = "com.quillbyte.Waypointer";

// An answer from the program's main thread: an empty URL request is handled there, in turn
// with the input the display server sent before (already in the program's connection). The
// bus's own ping would not do: Qt answers it from its bus thread.
bool ping(const std::string& desktopVariables) {
    // "@as" gives the empty list its type, an array of strings, which gdbus could not infer from
    // "[]". The call blocks until the reply, and status 0 means one came.
    return run(desktopVariables + "gdbus call --session --dest " + busName +
               " --object-path /com/quillbyte/Waypointer"
               " --method com.quillbyte.Waypointer.HandleURLs '@as []' >/dev/null 2>&1")
               .status == 0;
}

}  // namespace

// For example, cellSet(0, {{"r", "fixture-one"}}) gives
// {"id":0,"r":{"stringValue":"fixture-one","type":0}}.
nlohmann::json cellSet(int id, const std::map<std::string, std::string>& apps) {
    nlohmann::json set = {{"id", id}};
    for (const auto& [position, bundleId] : apps) {
        set[position] = {{"stringValue", bundleId}, {"type", 0}};
    }
    return set;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
        // escaped quote and reopens it: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

void WaypointerHome::SetUp() {
    char pattern[] = "/tmp/waypointer-e2e.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern is a writable array and is read
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    configHome_ = root_ / "config";
    dataHome_ = root_ / "data";
    preferencesFile_ = configHome_ / "waypointer" / "preferences.json";
    waypointerErrors_ = root_ / "waypointer.stderr";
    std::filesystem::create_directories(configHome_);
    std::filesystem::create_directories(dataHome_ / "applications");
}

void WaypointerHome::TearDown() {
    // Stopping comes before the failure check, so an unclean exit also keeps the folder.
    if (waypointer_) {
        stopWaypointer();
    }
    if (!HasFailure()) {
        std::filesystem::remove_all(root_);
    } else {
        std::cerr << "kept " << root_ << "; waypointer's stderr:\n"
                  << readFile(waypointerErrors_) << "\n";
    }
}

void WaypointerHome::installDesktopEntry(const std::string& id, const std::string& name,
                                         const std::string& exec, const std::string& icon,
                                         const std::string& extraLines) {
    writeFile(dataHome_ / "applications" / (id + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
                  "\nIcon=" + icon + "\n" + extraLines);
}

void WaypointerHome::writePreferences(const nlohmann::json& preferences) {
    nlohmann::json pastFirstLaunch = {
        {"lastVersion", "1"}, {"reticleFlags", 0x180000}, {"reticleDisplayMinDist", 5}};
    // Replaces whole top-level keys: a test's reticleDisplayMinDist of 0 wins over the 5 here.
    pastFirstLaunch.update(preferences);
    writePreferencesText(pastFirstLaunch.dump());
}

void WaypointerHome::writePreferencesText(const std::string& text) {
    writeFile(preferencesFile_, text);
}

std::map<std::string, std::string> WaypointerHome::environment() const {
    std::map<std::string, std::string> variables{
        {"XDG_CONFIG_HOME", configHome_.string()},
        {"XDG_DATA_HOME", dataHome_.string()},
        {"XDG_STATE_HOME", (root_ / "state").string()},
        {"XDG_CONFIG_DIRS", (root_ / "etc-xdg").string()},
    };
    // insert skips keys already present, so extraEnvironment_ can add variables but not redirect
    // the four XDG folders.
    variables.insert(extraEnvironment_.begin(), extraEnvironment_.end());
    return variables;
}

void WaypointerHome::startWaypointer(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{WAYPOINTER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    waypointer_ = std::make_unique<ChildProcess>(argv, environment(), waypointerErrors_);
    // The program answers on the bus once its event loop runs, that is, once it has started.
    waitFor([&] { return programAnswers(); }, 20, "waypointer to finish starting");
}

int WaypointerHome::runWaypointer(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{WAYPOINTER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Its own stderr file leaves the first program's errors untouched.
    ChildProcess second(argv, environment(), root_ / "second-start.stderr");
    waitFor([&] { return !second.isRunning(); }, 20, "the second start to end");
    return second.terminate();
}

void WaypointerHome::stopWaypointer() {
    // Needs a started program. Checking before terminate() tells a program that ended by itself
    // from one that was stopped.
    EXPECT_TRUE(waypointer_->isRunning()) << "waypointer ended early";
    EXPECT_EQ(waypointer_->terminate(), 0);
    waypointer_.reset();
}

int WaypointerHome::startsOf(const std::string& id) const {
    return countLines(startRecord(id), "started");
}

int WaypointerHome::firstProcessOf(const std::string& id) const {
    std::istringstream record(readFile(startRecord(id)));
    std::string started;
    int processId = 0;
    // A first line starting "started 4242" yields 4242; with an empty record both reads fail and 0
    // remains.
    record >> started >> processId;
    return processId;
}

bool WaypointerHome::programAnswers() const {
    return ping(desktopVariables_);
}

void WaypointerHome::settle() const {
    // Asks once, without the retries of startWaypointer, so the program must already be running.
    EXPECT_TRUE(programAnswers()) << "waypointer does not answer";
}

}  // namespace waypointer::e2e
