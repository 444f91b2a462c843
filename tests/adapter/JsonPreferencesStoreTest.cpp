#include "settings/JsonPreferencesStore.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

#include "foundation/AtomicFile.hpp"
#include "testing/FakeUserAlerts.hpp"

using nlohmann::json;
using waypointer::linux_platform::JsonPreferencesStore;
using waypointer::testing::FakeUserAlerts;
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
    FakeUserAlerts alerts_;
};

TEST_F(JsonPreferencesStoreTest, ValuesSurviveIntoTheNextInstanceAndTheFolderIsCreated) {
    {
        JsonPreferencesStore store(file_, alerts_);
        store.setObject("hoverMillis", json(800));
        store.setObject("firstRingDist", json(212.5));
        store.setObject("lastVersion", json("3"));
        store.setObject("launchOnLogin", json(true));
        store.setObject("gone", json(1));
        store.setObject("gone", std::nullopt);
    }
    JsonPreferencesStore reopened(file_, alerts_);

    EXPECT_EQ(reopened.objectForKey("hoverMillis"), json(800));
    EXPECT_EQ(reopened.objectForKey("firstRingDist"), json(212.5));
    EXPECT_EQ(reopened.objectForKey("lastVersion"), json("3"));
    EXPECT_EQ(reopened.objectForKey("launchOnLogin"), json(true));
    EXPECT_EQ(reopened.objectForKey("gone"), std::nullopt);
    EXPECT_EQ(reopened.objectForKey("neverSet"), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, EveryWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
    givenFile(R"({"kept": "yes"})");
    JsonPreferencesStore store(file_, alerts_);

    for (int i = 0; i < 5; ++i) {
        store.setObject("counter", json(i));
        EXPECT_EQ(json::parse(readFile(file_)), json({{"kept", "yes"}, {"counter", i}}));
    }
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});
}

TEST_F(JsonPreferencesStoreTest, ATextThatIsNotUtf8DoesNotStopLaterWrites) {
    JsonPreferencesStore store(file_, alerts_);
    store.setObject("lastPath", json("/home/user/caf\xe9"));
    store.setObject("hoverMillis", json(800));

    const json saved = json::parse(readFile(file_));
    EXPECT_EQ(saved["hoverMillis"], 800);
    EXPECT_TRUE(saved.contains("lastPath"));
}

std::string nestedArrays(int depth) {
    return R"({"safeAreaSize": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(JsonPreferencesStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string tooLarge =
        R"({"pad": ")" + std::string(JsonPreferencesStore::sizeLimit, 'x') + "\"}";
    for (const std::string& corrupt :
         {std::string("{\"a\": 1,"), std::string("[1, 2]"), std::string("42"), std::string(),
          std::string("{\"lastVersion\": \"3\xff\"}"), std::string("{\"reticleSize\": 1e400}"),
          nestedArrays(100000), nestedArrays(JsonPreferencesStore::depthLimit), tooLarge}) {
        SCOPED_TRACE("contents: " + corrupt.substr(0, 40));
        fs::remove_all(folder_);
        alerts_.shown.clear();
        givenFile(corrupt);

        testing::internal::CaptureStderr();
        JsonPreferencesStore store(file_, alerts_);
        const std::string messages = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.objectForKey("a"), std::nullopt);
        const auto names = namesIn(folder_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("preferences.json.corrupt-", 0), 0u);
        EXPECT_EQ(readFile(folder_ / names[0]), corrupt);
        EXPECT_EQ(lineCount(messages), 1);
        EXPECT_NE(messages.find(names[0]), std::string::npos) << messages;
        ASSERT_EQ(alerts_.shown.size(), 1u);
        EXPECT_NE(alerts_.shown[0].message.find(names[0]), std::string::npos);

        store.setObject("b", json(2));
        EXPECT_EQ(json::parse(readFile(file_)), json({{"b", 2}}));
        EXPECT_EQ(readFile(folder_ / names[0]), corrupt);
    }
}

TEST_F(JsonPreferencesStoreTest, AnEarlierAsideFileIsNeverOverwritten) {
    givenFile("{broken");
    // Occupy the names of this second and the next ones, so the store must pick another.
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> earlier;
    for (int second = 0; second < 3; ++second) {
        earlier.push_back(asideNameAt(now + std::chrono::seconds(second)));
        writeFile(folder_ / earlier.back(), "earlier " + std::to_string(second));
    }

    testing::internal::CaptureStderr();
    JsonPreferencesStore store(file_, alerts_);
    testing::internal::GetCapturedStderr();

    for (int second = 0; second < 3; ++second) {
        EXPECT_EQ(readFile(folder_ / earlier[second]), "earlier " + std::to_string(second));
    }
    int holdingTheNewOne = 0;
    for (const auto& name : namesIn(folder_)) {
        holdingTheNewOne += readFile(folder_ / name) == "{broken";
    }
    EXPECT_EQ(holdingTheNewOne, 1);
}

// Once readable again, the file is taken in and the changes made meanwhile merged into it.
TEST_F(JsonPreferencesStoreTest, UnreadableFileIsNeverOverwrittenAndWritesStayInMemory) {
    const std::string original = R"({"hoverMillis": 800, "folderLabel": 3})";
    givenFile(original);

    testing::internal::CaptureStderr();
    std::optional<JsonPreferencesStore> store;
    std::size_t toldAtStart = 0;
    {
        UnreadableWhileInScope unreadable(file_);
        store.emplace(file_, alerts_);
        toldAtStart = alerts_.shown.size();
        store->setObject("background", json(1));
        store->setObject("hoverMillis", json(0));
    }
    // One line at start, one at the first write.
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lineCount(messages), 2) << messages;
    EXPECT_NE(messages.find(file_.string()), std::string::npos) << messages;
    EXPECT_EQ(toldAtStart, 1u);
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_NE(alerts_.shown[0].message.find(file_.string()), std::string::npos);
    EXPECT_EQ(store->objectForKey("background"), json(1));
    EXPECT_EQ(readFile(file_), original);
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});

    store->reload();
    EXPECT_EQ(json::parse(readFile(file_)),
              json({{"hoverMillis", 0}, {"folderLabel", 3}, {"background", 1}}));
    EXPECT_EQ(store->objectForKey("folderLabel"), json(3));
}

TEST_F(JsonPreferencesStoreTest, ALinkedFileStaysALink) {
    const fs::path real = root_ / "dotfiles" / "preferences.json";
    fs::create_directories(real.parent_path());
    writeFile(real, R"({"a": 1})");
    fs::create_directories(folder_);
    fs::create_symlink(real, file_);

    JsonPreferencesStore store(file_, alerts_);
    store.setObject("b", json(2));

    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(json::parse(readFile(real)), json({{"a", 1}, {"b", 2}}));
}

TEST_F(JsonPreferencesStoreTest, AWriteKeepsWhatWasEditedMeanwhile) {
    givenFile(R"({"hoverMillis": 800, "folderLabel": 2, "relaunchOpensMenu": true})");
    JsonPreferencesStore store(file_, alerts_);

    // A hand edit the store has not read yet: one key changed, one added, one removed.
    givenFile(R"({"hoverMillis": 800, "folderLabel": 3, "triggerShortcut": "{}"})");
    store.setObject("hoverMillis", json(0));

    EXPECT_EQ(json::parse(readFile(file_)),
              json({{"hoverMillis", 0}, {"folderLabel", 3}, {"triggerShortcut", "{}"}}));
    EXPECT_EQ(store.objectForKey("folderLabel"), json(3));
    EXPECT_EQ(store.objectForKey("relaunchOpensMenu"), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, AReloadReportsTheKeysChangedOutside) {
    givenFile(R"({"a": 1, "b": 2, "c": 3})");
    JsonPreferencesStore store(file_, alerts_);
    std::vector<std::vector<std::string>> reports;
    const auto observer = store.observeOutsideChanges(
        [&](const std::vector<std::string>& keys) { reports.push_back(keys); });

    store.setObject("a", json(10));
    store.reload();
    EXPECT_TRUE(reports.empty()) << "the program's own write is no outside change";

    givenFile(R"({"a": 10, "b": 20, "d": 4})");
    store.reload();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(store.objectForKey("b"), json(20));
    EXPECT_EQ(store.objectForKey("c"), std::nullopt);
}

// While the file does not parse, nothing is written over it and the user hears of it once;
// once repaired, it takes the changes made meanwhile.
TEST_F(JsonPreferencesStoreTest, AFileThatTurnsBadWhileRunningIsLeftAlone) {
    givenFile(R"({"a": 1})");
    JsonPreferencesStore store(file_, alerts_);
    for (const std::string& bad : {std::string(R"({"a": 2,)"), nestedArrays(100000)}) {
        SCOPED_TRACE(bad.substr(0, 30));
        alerts_.shown.clear();
        const auto held = store.objectForKey("a");
        givenFile(bad);

        testing::internal::CaptureStderr();
        store.reload();
        store.setObject("b", json(2));
        store.reload();
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(readFile(file_), bad);
        EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});
        EXPECT_EQ(alerts_.shown.size(), 1u);
        EXPECT_EQ(store.objectForKey("a"), held);

        givenFile(R"({"a": 3})");
        store.reload();
        EXPECT_EQ(json::parse(readFile(file_)), json({{"a", 3}, {"b", 2}}));
    }
}

TEST_F(JsonPreferencesStoreTest, PreferencesThatCannotBeSavedAreToldOnceUntilSavingWorks) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to take another user's identity";
    }
    fs::create_directories(folder_);
    const fs::path elsewhere = root_ / "readonly" / "preferences.json";
    fs::create_directories(elsewhere.parent_path());
    writeFile(elsewhere, "{}");
    fs::create_symlink(elsewhere, folder_ / "linked.json");
    fs::permissions(root_, fs::perms::all);
    struct Case {
        const char* name;
        fs::path file;
        fs::path folderToUnlock;
    };
    const Case cases[] = {
        {"a folder of another user", file_, folder_},
        {"a link to a file in a folder of another user", folder_ / "linked.json",
         elsewhere.parent_path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts_.shown.clear();
        JsonPreferencesStore store(c.file, alerts_);
        fs::permissions(c.folderToUnlock, fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        testing::internal::CaptureStderr();
        ASSERT_EQ(seteuid(65534), 0);
        store.setObject("a", json(1));
        store.setObject("b", json(2));
        ASSERT_EQ(seteuid(0), 0);
        EXPECT_EQ(alerts_.shown.size(), 1u);

        fs::permissions(c.folderToUnlock, fs::perms::all);
        ASSERT_EQ(seteuid(65534), 0);
        store.setObject("c", json(3));
        ASSERT_EQ(seteuid(0), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(json::parse(readFile(waypointer::linux_platform::linkTarget(c.file))),
                  json({{"a", 1}, {"b", 2}, {"c", 3}}));
        EXPECT_EQ(alerts_.shown.size(), 1u);
    }
}

// A small file system of its own, mounted for as long as it is in scope; as root only.
class SmallFileSystem {
public:
    explicit SmallFileSystem(fs::path at) : at_(std::move(at)) {
        fs::create_directories(at_);
        if (mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0) {
            mounted_ = true;
        } else {
            failure_ = std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) {
            EXPECT_EQ(umount2(at_.c_str(), MNT_DETACH), 0);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& failure() const { return failure_; }

    // Fills what space is left with one file.
    void fill() const {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    void free() const { fs::remove(at_ / "filler"); }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string failure_;
};

// A full disk leaves the saved file whole and is told once; saving works again, and a later
// full disk is told again, once space has been freed.
TEST_F(JsonPreferencesStoreTest, AFullDiskKeepsTheSavedFileAndIsToldOnceUntilSavingWorks) {
    const SmallFileSystem disk(root_ / "config");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here: " << disk.failure();
    }
    givenFile(json({{"kept", std::string(2000, 'k')}}).dump());
    const std::string saved = readFile(file_);
    JsonPreferencesStore store(file_, alerts_);
    disk.fill();

    testing::internal::CaptureStderr();
    store.setObject("a", json(std::string(8000, 'a')));
    store.setObject("b", json(2));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(alerts_.shown.size(), 1u);
    EXPECT_NE(errors.find("No space left on device"), std::string::npos) << errors;
    EXPECT_EQ(readFile(file_), saved);
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(store.objectForKey("b"), json(2));

    disk.free();
    store.setObject("c", json(3));
    EXPECT_EQ(
        json::parse(readFile(file_)),
        json(
            {{"kept", std::string(2000, 'k')}, {"a", std::string(8000, 'a')}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(alerts_.shown.size(), 1u);

    disk.fill();
    testing::internal::CaptureStderr();
    store.setObject("d", json(std::string(8000, 'd')));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(alerts_.shown.size(), 2u);
}

// An access control list granting user 65534 read and write, in the kernel's form.
std::string accessControlListForNobody() {
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    const Entry entries[] = {
        {0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    std::string list(4, '\0');
    list[0] = 2;  // version
    for (const Entry& entry : entries) {
        list.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    return list;
}

std::string accessControlListOf(const fs::path& file) {
    char list[256];
    const ssize_t size = getxattr(file.c_str(), "system.posix_acl_access", list, sizeof list);
    return size < 0 ? std::string() : std::string(list, static_cast<size_t>(size));
}

// The set-ups of dotfiles managers and shared machines survive a write: the file written is
// the one the user's links lead to, hard links stay one file, and the file keeps its mode,
// owner and access control list.
TEST_F(JsonPreferencesStoreTest, WritesKeepLinksModesOwnersAndAccessLists) {
    const fs::path dotfiles = root_ / "dotfiles" / "waypointer" / "preferences.json";
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // Where the values must be found afterwards.
        fs::path written;
    };
    const Case cases[] = {
        {"a link to a file not checked out yet",
         [&] {
             fs::create_directories(folder_);
             fs::create_symlink(dotfiles, file_);
         },
         dotfiles},
        {"a relative link through a linked folder",
         [&] {
             fs::create_directories(dotfiles.parent_path());
             writeFile(dotfiles, R"({"kept": 1})");
             fs::create_directories(folder_.parent_path());
             fs::create_directory_symlink("../dotfiles/waypointer", folder_);
         },
         dotfiles},
        {"a second name in the dotfiles folder",
         [&] {
             givenFile(R"({"kept": 1})");
             fs::create_directories(dotfiles.parent_path());
             fs::create_hard_link(file_, dotfiles);
         },
         dotfiles},
        {"mode 0640, another owner and an access list",
         [&] {
             givenFile(R"({"kept": 1})");
             ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
             }
             const std::string list = accessControlListForNobody();
             if (setxattr(file_.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) !=
                 0) {
                 ADD_FAILURE() << "this file system takes no access lists: " << strerror(errno);
             }
         },
         file_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        fs::create_directories(root_);
        c.setUp();
        struct stat before {};
        stat(c.written.c_str(), &before);
        const std::string listBefore = accessControlListOf(c.written);

        {
            JsonPreferencesStore store(file_, alerts_);
            store.setObject("b", json(2));
        }

        const json saved = json::parse(readFile(c.written));
        EXPECT_EQ(saved["b"], 2) << saved;
        EXPECT_EQ(JsonPreferencesStore(file_, alerts_).objectForKey("b"), json(2));
        struct stat after {};
        ASSERT_EQ(stat(c.written.c_str(), &after), 0);
        if (before.st_ino != 0) {
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_EQ(accessControlListOf(c.written), listBefore);
            EXPECT_TRUE(before.st_nlink == 1 || after.st_ino == before.st_ino);
        }
        EXPECT_TRUE(alerts_.shown.empty());
    }
}

TEST_F(JsonPreferencesStoreTest, ABadFileBehindALinkIsSetAsideBesideItsTarget) {
    const fs::path real = root_ / "dotfiles" / "preferences.json";
    fs::create_directories(real.parent_path());
    writeFile(real, "{broken");
    fs::create_directories(folder_);
    fs::create_symlink(real, file_);

    testing::internal::CaptureStderr();
    JsonPreferencesStore store(file_, alerts_);
    testing::internal::GetCapturedStderr();
    store.setObject("b", json(2));

    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(json::parse(readFile(real)), json({{"b", 2}}));
    const auto names = namesIn(real.parent_path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(readFile(real.parent_path() / names[1]), "{broken");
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
