/*
 * Tests JsonPreferencesStore on real files in a temporary folder. Values have to reach the next
 * instance, a write has to leave one complete JSON file with nothing beside it, and contents that
 * are corrupt, unreadable or behind a link must not be lost. The store reads its file while it is
 * constructed, so a test prepares the file first and captures standard error around the
 * constructor to count the messages. The last test changes an environment variable of the whole
 * process and puts it back.
 */
#include "settings/JsonPreferencesStore.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

using nlohmann::json;
using waypointer::linux_platform::JsonPreferencesStore;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string rather than a failure, and so does an empty
// file; the comparison or the JSON parser in the test then has to notice.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const fs::path& file, const std::string& contents) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // store finds the whole contents.
    std::ofstream(file, std::ios::binary) << contents;
}

std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no particular order; sorting lets the tests compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts line ends, so a last line without one is left out: "a\nb" counts as 1.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Builds the name the store is expected to choose for a corrupt file, in local time and to the
// second. The time takes 15 characters and a final null, which fits the buffer.
std::string asideNameAt(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string("preferences.json.corrupt-") + text;
}

// Makes a file unreadable to this process while in scope. Root reads everything regardless of
// permissions, so as root the process takes another user's identity instead.
class UnreadableWhileInScope {
public:
    explicit UnreadableWhileInScope(const fs::path& file) : file_(file) {
        if (geteuid() == 0) {
            asRoot_ = true;
            // Only the effective user changes; the real one stays root, which is what lets the
            // destructor switch back. The file is then out of reach because mkdtemp makes its
            // folder with mode 0700.
            EXPECT_EQ(seteuid(65534), 0);
        } else {
            EXPECT_EQ(chmod(file_.c_str(), 0), 0);
        }
    }
    ~UnreadableWhileInScope() {
        if (asRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        } else {
            // Changing the mode takes ownership of the file, not permission to read it, so this
            // works although the mode is 0. The file ends up with 0600, whatever it had before.
            EXPECT_EQ(chmod(file_.c_str(), 0600), 0);
        }
    }

private:
    fs::path file_;
    bool asRoot_ = false;
};

class JsonPreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be an array that can be
        // changed, not a pointer to a literal.
        char pattern[] = "/tmp/waypointer-prefs.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ / "config" / "waypointer";
        file_ = folder_ / "preferences.json";
    }
    void TearDown() override { fs::remove_all(root_); }

    void givenFile(const std::string& contents) {
        fs::create_directories(folder_);
        writeFile(file_, contents);
    }

    fs::path root_;
    fs::path folder_;
    fs::path file_;
};

TEST_F(JsonPreferencesStoreTest, ValuesSurviveIntoTheNextInstanceAndTheFolderIsCreated) {
    {
        // The inner scope ends this store before the next one opens, so the values below can only
        // have come from the file.
        JsonPreferencesStore store(file_);
        store.setObject("hoverMillis", json(800));
        store.setObject("firstRingDist", json(212.5));
        store.setObject("lastVersion", json("3"));
        store.setObject("launchOnLogin", json(true));
        store.setObject("gone", json(1));
        // Setting no value removes the key, and the removal has to reach the file as well.
        store.setObject("gone", std::nullopt);
    }
    JsonPreferencesStore reopened(file_);

    EXPECT_EQ(reopened.objectForKey("hoverMillis"), json(800));
    EXPECT_EQ(reopened.objectForKey("firstRingDist"), json(212.5));
    EXPECT_EQ(reopened.objectForKey("lastVersion"), json("3"));
    EXPECT_EQ(reopened.objectForKey("launchOnLogin"), json(true));
    EXPECT_EQ(reopened.objectForKey("gone"), std::nullopt);
    EXPECT_EQ(reopened.objectForKey("neverSet"), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, EveryWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
    givenFile(R"({"kept": "yes"})");
    JsonPreferencesStore store(file_);

    for (int i = 0; i < 5; ++i) {
        store.setObject("counter", json(i));
        // Reading the file after each write shows that setObject saves before it returns, not when
        // the store goes away, and that keys it was not asked about survive.
        EXPECT_EQ(json::parse(readFile(file_)), json({{"kept", "yes"}, {"counter", i}}));
    }
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});
}

TEST_F(JsonPreferencesStoreTest, ATextThatIsNotUtf8DoesNotStopLaterWrites) {
    JsonPreferencesStore store(file_);
    // The byte e9 on its own is not valid UTF-8, which the JSON library refuses to write out by
    // default. The test leaves open what takes its place and asks only that the key is there and
    // the file parses.
    store.setObject("lastPath", json("/home/user/caf\xe9"));
    store.setObject("hoverMillis", json(800));

    const json saved = json::parse(readFile(file_));
    EXPECT_EQ(saved["hoverMillis"], 800);
    EXPECT_TRUE(saved.contains("lastPath"));
}

TEST_F(JsonPreferencesStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The second and third texts are valid JSON but not objects, so parsing without an error is
    // not enough for a file to be accepted.
    for (const std::string corrupt : {"{\"a\": 1,", "[1, 2]", "42", ""}) {
        SCOPED_TRACE("contents: " + corrupt);
        // Clears away the aside file of the previous case, which would otherwise be counted below.
        fs::remove_all(folder_);
        givenFile(corrupt);

        testing::internal::CaptureStderr();
        JsonPreferencesStore store(file_);
        const std::string messages = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.objectForKey("a"), std::nullopt);
        const auto names = namesIn(folder_);
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the prefix.
        EXPECT_EQ(names[0].rfind("preferences.json.corrupt-", 0), 0u);
        EXPECT_EQ(readFile(folder_ / names[0]), corrupt);
        EXPECT_EQ(lineCount(messages), 1);
        EXPECT_NE(messages.find(names[0]), std::string::npos) << messages;

        store.setObject("b", json(2));
        EXPECT_EQ(json::parse(readFile(file_)), json({{"b", 2}}));
        EXPECT_EQ(readFile(folder_ / names[0]), corrupt);
    }
}

TEST_F(JsonPreferencesStoreTest, AnEarlierAsideFileIsNeverOverwritten) {
    givenFile("{broken");
    // Occupy the names of this second and the next ones, so the store must pick another.
    const auto now = std::chrono::system_clock::now();
    // Covers the case that the clock moves on to the next second between here and the store's
    // constructor.
    std::vector<std::string> earlier;
    for (int second = 0; second < 3; ++second) {
        earlier.push_back(asideNameAt(now + std::chrono::seconds(second)));
        writeFile(folder_ / earlier.back(), "earlier " + std::to_string(second));
    }

    testing::internal::CaptureStderr();
    JsonPreferencesStore store(file_);
    testing::internal::GetCapturedStderr();

    for (int second = 0; second < 3; ++second) {
        EXPECT_EQ(readFile(folder_ / earlier[second]), "earlier " + std::to_string(second));
    }
    int holdingTheNewOne = 0;
    for (const auto& name : namesIn(folder_)) {
        // Adds 1 for a file that holds the broken text, under whatever name the store picked. A
        // total of 1 means that it was neither lost nor left behind as a second copy.
        holdingTheNewOne += readFile(folder_ / name) == "{broken";
    }
    EXPECT_EQ(holdingTheNewOne, 1);
}

TEST_F(JsonPreferencesStoreTest, UnreadableFileIsNeverOverwrittenAndWritesStayInMemory) {
    const std::string original = R"({"hoverMillis": 800})";
    givenFile(original);

    testing::internal::CaptureStderr();
    // An optional lets the store be constructed while the file is unreadable and live on after
    // that.
    std::optional<JsonPreferencesStore> store;
    {
        UnreadableWhileInScope unreadable(file_);
        store.emplace(file_);
    }
    const std::string atStart = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    // The file is accessible again by now, so a write would succeed and destroy the original. The
    // store has to remember that it could not read it.
    store->setObject("background", json(1));
    store->setObject("hoverMillis", json(0));
    const std::string atWrites = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lineCount(atStart), 1);
    EXPECT_NE(atStart.find(file_.string()), std::string::npos) << atStart;
    // Two writes but one line: the warning is not repeated.
    EXPECT_EQ(lineCount(atWrites), 1) << atWrites;
    EXPECT_EQ(store->objectForKey("background"), json(1));
    EXPECT_EQ(readFile(file_), original);
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});
}

TEST_F(JsonPreferencesStoreTest, ALinkedFileStaysALink) {
    const fs::path real = root_ / "dotfiles" / "preferences.json";
    fs::create_directories(real.parent_path());
    writeFile(real, R"({"a": 1})");
    fs::create_directories(folder_);
    fs::create_symlink(real, file_);

    JsonPreferencesStore store(file_);
    store.setObject("b", json(2));

    // Renaming a new file over the link would turn it into a plain file and leave the real one
    // outdated, so the store has to write where the link leads.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(json::parse(readFile(real)), json({{"a", 1}, {"b", 2}}));
}

TEST(JsonPreferencesStoreDefaultPath, FollowsXdgConfigHomeWhenAbsolute) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string, because the pointer from getenv may no longer be good once the
    // variable is changed.
    const std::optional<std::string> savedConfig = saved ? std::optional(saved) : std::nullopt;
    struct Case {
        std::optional<std::string> configHome;
        fs::path expected;
    };
    // Only an absolute path is followed; a relative one is treated as if the variable were not
    // set.
    const Case cases[] = {
        {"/xdg/config", "/xdg/config/waypointer/preferences.json"},
        {"relative/config", fs::path(home) / ".config/waypointer/preferences.json"},
        {"", fs::path(home) / ".config/waypointer/preferences.json"},
        {std::nullopt, fs::path(home) / ".config/waypointer/preferences.json"},
    };
    for (const auto& c : cases) {
        if (c.configHome) {
            setenv("XDG_CONFIG_HOME", c.configHome->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(JsonPreferencesStore::defaultPath(), c.expected)
            << c.configHome.value_or("unset");
    }
    // The checks above don't end the test when they fail, so the variable is put back in that case
    // too.
    if (savedConfig) {
        setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
