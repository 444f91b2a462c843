#include "WaypointerDesktop.hpp"

#include <cstdlib>
#include <sstream>

namespace waypointer::e2e {

namespace {

const std::string busName = "com.quillbyte.Waypointer";

// An answer from the program's main thread: an empty URL request is handled there, in turn
// with the input that xdotool sent before (already in the program's X connection). The bus's
// own ping would not do: Qt answers it from its bus thread.
bool ping(const std::string& desktopVariables) {
    return run(desktopVariables + "gdbus call --session --dest " + busName +
               " --object-path /com/quillbyte/Waypointer"
               " --method com.quillbyte.Waypointer.HandleURLs '@as []' >/dev/null 2>&1")
               .status == 0;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

nlohmann::json cellSet(int id, const std::map<std::string, std::string>& apps) {
    nlohmann::json set = {{"id", id}};
    for (const auto& [position, bundleId] : apps) {
        set[position] = {{"stringValue", bundleId}, {"type", 0}};
    }
    return set;
}

void WaypointerDesktop::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run inside scripts/with-desktop-session";
    char pattern[] = "/tmp/waypointer-e2e.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    configHome_ = root_ / "config";
    dataHome_ = root_ / "data";
    preferencesFile_ = configHome_ / "waypointer" / "preferences.json";
    waypointerErrors_ = root_ / "waypointer.stderr";
    std::filesystem::create_directories(configHome_);
    std::filesystem::create_directories(dataHome_ / "applications");
    // Every test starts with the pointer at the centre of the 1280 x 1024 screen.
    xdotool("mousemove 640 512");
}

void WaypointerDesktop::TearDown() {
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

void WaypointerDesktop::installFixtureApp(const std::string& id, const std::string& windowClass,
                                          const std::string& icon, const std::string& options) {
    const auto record = root_ / (id + ".starts");
    writeFile(dataHome_ / "applications" / (id + ".desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=" +
                  windowClass +
                  "\n"
                  "Exec=" WAYPOINTER_FIXTURE_APP " --class " +
                  windowClass + " --record " + record.string() + " " + options +
                  " %F\n"
                  "Icon=" +
                  icon +
                  "\n"
                  "StartupWMClass=" +
                  windowClass + "\n");
}

void WaypointerDesktop::writePreferences(const nlohmann::json& preferences) {
    nlohmann::json pastFirstLaunch = {
        {"lastVersion", "1"}, {"reticleFlags", 0x180000}, {"reticleDisplayMinDist", 5}};
    pastFirstLaunch.update(preferences);
    writePreferencesText(pastFirstLaunch.dump());
}

void WaypointerDesktop::writePreferencesText(const std::string& text) {
    writeFile(preferencesFile_, text);
}

std::map<std::string, std::string> WaypointerDesktop::environment() const {
    std::map<std::string, std::string> variables{
        {"XDG_CONFIG_HOME", configHome_.string()},
        {"XDG_DATA_HOME", dataHome_.string()},
        {"XDG_STATE_HOME", (root_ / "state").string()},
        {"XDG_CONFIG_DIRS", (root_ / "etc-xdg").string()},
    };
    variables.insert(extraEnvironment_.begin(), extraEnvironment_.end());
    return variables;
}

void WaypointerDesktop::startWaypointer(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{WAYPOINTER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    waypointer_ = std::make_unique<ChildProcess>(argv, environment(), waypointerErrors_);
    // The program answers on the bus once its event loop runs, that is, once it has started.
    waitFor([&] { return programAnswers(); }, 20, "waypointer to finish starting");
}

int WaypointerDesktop::runWaypointer(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{WAYPOINTER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess second(argv, environment(), root_ / "second-start.stderr");
    waitFor([&] { return !second.isRunning(); }, 20, "the second start to end");
    return second.terminate();
}

void WaypointerDesktop::stopWaypointer() {
    EXPECT_TRUE(waypointer_->isRunning()) << "waypointer ended early";
    EXPECT_EQ(waypointer_->terminate(), 0);
    waypointer_.reset();
}

std::unique_ptr<ChildProcess> WaypointerDesktop::startWindow(const std::string& windowClass) {
    auto app = std::make_unique<ChildProcess>(
        std::vector<std::string>{WAYPOINTER_FIXTURE_APP, "--class", windowClass, "--record",
                                 (root_ / (windowClass + ".starts")).string()},
        environment(), root_ / (windowClass + ".stderr"));
    waitFor([&] { return activeWindowClass().find(windowClass) != std::string::npos; }, 10,
            windowClass + " to become active");
    return app;
}

int WaypointerDesktop::startsOf(const std::string& id) const {
    return countLines(root_ / (id + ".starts"), "started");
}

int WaypointerDesktop::firstProcessOf(const std::string& id) const {
    std::istringstream record(readFile(root_ / (id + ".starts")));
    std::string started;
    int processId = 0;
    record >> started >> processId;
    return processId;
}

bool WaypointerDesktop::reticleVisible() const {
    return !run(desktopVariables_ +
                "xdotool search --onlyvisible --name '^Waypointer Reticle$' 2>/dev/null")
                .output.empty();
}

std::string WaypointerDesktop::activeWindowClass() const {
    return run(desktopVariables_ + "xprop -id \"$(" + desktopVariables_ +
               "xdotool getactivewindow 2>/dev/null)\" WM_CLASS 2>/dev/null")
        .output;
}

void WaypointerDesktop::xdotool(const std::string& arguments) const {
    const auto result = run(desktopVariables_ + "xdotool " + arguments + " 2>&1");
    EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.output;
}

bool WaypointerDesktop::programAnswers() const {
    return ping(desktopVariables_);
}

void WaypointerDesktop::settle() const {
    EXPECT_TRUE(programAnswers()) << "waypointer does not answer";
}

void WaypointerDesktop::summonAndMove(int dx, int dy) const {
    xdotool("mousemove 640 512");
    xdotool("keydown alt+super");
    settle();
    xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
}

void WaypointerDesktop::releaseModifiers() const {
    xdotool("keyup alt+super");
}

void WaypointerDesktop::summonMoveAndRelease(int dx, int dy,
                                             const std::string& screenshotName) const {
    summonAndMove(dx, dy);
    waitFor([&] { return reticleVisible(); }, 10, "the reticle to show");
    if (!screenshotName.empty()) {
        screenshot(screenshotName);
    }
    releaseModifiers();
    waitFor([&] { return !reticleVisible(); }, 10, "the reticle to close");
}

std::string WaypointerDesktop::screenshot(const std::string& name) const {
    std::filesystem::create_directories(WAYPOINTER_SCREENSHOT_DIR);
    const std::string path = std::string(WAYPOINTER_SCREENSHOT_DIR) + "/" + name + ".png";
    const auto result =
        run(desktopVariables_ + "import -window root " + shellQuote(path) + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    return path;
}

}  // namespace waypointer::e2e
