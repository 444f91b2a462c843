// The preferences file as the program finds it at start.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzCheck.hpp"
#include "settings/JsonPreferencesStore.hpp"
#include "settings/PreferenceReads.hpp"
#include "testing/FakeUserAlerts.hpp"

using namespace waypointer;
using fuzzing::require;
namespace fs = std::filesystem;

namespace {

// One folder serves the whole process: the static is set up at the first call, and later calls,
// one or more for every input, return the same path.
const fs::path& folder() {
    static const fs::path path = [] {
        // Memory-backed when available: every input is written, renamed and synced.
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "waypointer-fuzz-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so the string must be writable and
        // names the folder only after this call.
        require(mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        std::atexit([] { fs::remove_all(folder()); });
        return fs::path(pattern);
    }();
    return path;
}

// Reads in binary, so the bytes come back as they are on disk. A file that cannot be opened gives
// an empty string.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file that a rejected preferences file was moved to; empty when there is none.
fs::path setAsideFile() {
    // The folder is emptied before every input, so a match can only come from the current one.
    for (const auto& entry : fs::directory_iterator(folder())) {
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
            return entry.path();
        }
    }
    return {};
}

// How deeply arrays and objects nest in the value; inputs are small enough to recurse.
int depthOf(const nlohmann::json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const auto& member : value) {
            deepest = std::max(deepest, depthOf(member));
        }
        // A scalar counts 0 and an empty array or object 1, so {"a": [1]} gives 2: the number 0,
        // the array 1, the object 2.
        return deepest + 1;
    }
    return 0;
}

// Every typed read of the key gives the same in both stores.
bool readsAlike(const PreferencesStore& a, const PreferencesStore& b, const std::string& key) {
    // Comparing through the typed reads lets a value pass whose stored form changed, as long as
    // every type still reads the same from it.
    const PreferenceReads x(a), y(b);
    return x.boolForKey(key) == y.boolForKey(key) && x.integerForKey(key) == y.integerForKey(key) &&
           x.floatForKey(key) == y.floatForKey(key) && x.doubleForKey(key) == y.doubleForKey(key) &&
           x.stringForKey(key) == y.stringForKey(key) && x.dateForKey(key) == y.dateForKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder() / "preferences.json";
    // A file left from the last input could be taken for this one's set-aside file, so everything
    // goes first.
    for (const auto& entry : fs::directory_iterator(folder())) {
        fs::remove_all(entry.path());
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the store opens it.
    std::ofstream(file, std::ios::binary) << contents;

    // With exceptions turned off, text that does not parse, the empty input included, gives a
    // discarded value.
    const nlohmann::json expected = nlohmann::json::parse(contents, nullptr, false);
    // The order matters: only a parsed object is measured for depth. A valid array or number at
    // the top is still expected to be refused.
    const bool accepted = !expected.is_discarded() && expected.is_object() &&
                          depthOf(expected) <= linux_platform::JsonPreferencesStore::depthLimit;
    {
        testing::FakeUserAlerts alerts;
        linux_platform::JsonPreferencesStore store(file, alerts);
        require(alerts.shown.size() == (accepted ? 0u : 1u),
                "the user is told of a file moved aside, and only then");
        if (accepted) {
            // Compared before the write below, which may replace one of these keys.
            for (const auto& [key, value] : expected.items()) {
                require(store.objectForKey(key) == value, "every stored key reads as written");
            }
        } else {
            require(!fs::exists(file), "a file that is no JSON object is moved aside");
            const fs::path aside = setAsideFile();
            require(!aside.empty() && contentsOf(aside) == contents,
                    "a file moved aside keeps every byte");
        }
        // A write rewrites the whole file.
        store.setObject("fuzzWrite", 1);

        // The first store is still alive here, so the write must have reached the disk by the time
        // setObject returned, not when the store is destroyed.
        linux_platform::JsonPreferencesStore reread(file, alerts);
        require(reread.objectForKey("fuzzWrite") == 1, "a written key reads back");
        if (accepted) {
            for (const auto& [key, value] : expected.items()) {
                // The input may hold a fuzzWrite of its own, which the write above replaced, so
                // that key is left out.
                require(key == "fuzzWrite" || readsAlike(store, reread, key),
                        "every key reads the same after the file was rewritten");
            }
        }
    }
    return 0;
}
