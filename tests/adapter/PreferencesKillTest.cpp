#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "FileTrees.hpp"
#include "FixtureProcess.hpp"
#include "settings/JsonPreferencesStore.hpp"
#include "testing/FakeUserAlerts.hpp"

using waypointer::linux_platform::JsonPreferencesStore;
using namespace waypointer::testing;
namespace fs = std::filesystem;

namespace {

constexpr int keyCount = 8;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// The generation each key k0 ... k7 holds; a failure when the file is not the writer's.
std::vector<std::int64_t> generationsIn(const fs::path& file) {
    const nlohmann::json values = nlohmann::json::parse(readFile(file), nullptr, false);
    EXPECT_TRUE(values.is_object()) << readFile(file);
    std::vector<std::int64_t> generations;
    for (int key = 0; key < keyCount && values.is_object(); ++key) {
        const auto value = values.find("k" + std::to_string(key));
        EXPECT_TRUE(value != values.end() && value->is_number_integer()) << values;
        generations.push_back(value != values.end() ? value->get<std::int64_t>() : -1);
    }
    return generations;
}

// The writer sets k0 ... k7 in turn to each next generation: every key holds the generation
// it had or the one it was being given, never a mix within a key or a gap between keys.
bool isOldOrNew(const std::vector<std::int64_t>& generations) {
    if (generations.size() != keyCount) {
        return false;
    }
    for (int key = 1; key < keyCount; ++key) {
        const auto step = generations[key - 1] - generations[key];
        if (step < 0 || step > 1 || generations[0] - generations[key] > 1) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> leftOversIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "preferences.json") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A writer killed at any moment leaves a file that parses and holds, for each key, the value
// it had or the one being written, once the next start has read it without setting it aside.
// A file with a second name is written in place, and that start finishes a write cut short.
void killWritersAtRandomMoments(bool hardLinked) {
    const fs::path folder = temporaryFolderIn("/tmp");
    const fs::path file = folder / "preferences.json";
    const fs::path secondName = folder.string() + "-second-name.json";
    FakeUserAlerts alerts;
    {
        JsonPreferencesStore store(file, alerts);
        for (int key = 0; key < keyCount; ++key) {
            store.setObject("k" + std::to_string(key), 0);
        }
    }
    if (hardLinked) {
        fs::create_hard_link(file, secondName);
    }

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    // Each write replaces the file and syncs it: about a millisecond here.
    std::uniform_int_distribution<long> delay(0, 20000);
    int killed = 0;
    std::int64_t lastGeneration = 0;
    for (int round = 0; round < 1000 && !::testing::Test::HasFailure(); ++round) {
        const std::chrono::microseconds killAfter(delay(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(killAfter.count()) + " µs (seed " + std::to_string(seed) + ")");
        {
            FixtureProcess writer({WAYPOINTER_FIXTURE_PREFERENCES_WRITER, file.string()});
            writer.waitUntilStarted();
            std::this_thread::sleep_for(killAfter);
            writer.signal(SIGKILL);
            killed += WIFSIGNALED(writer.wait()) ? 1 : 0;
        }
        // A file replaced by a rename is whole even before the next start.
        std::optional<std::vector<std::int64_t>> beforeStart;
        if (!hardLinked) {
            beforeStart = generationsIn(file);
        }
        // The next start reads the file as it is, and tidies up after the killed writer.
        JsonPreferencesStore nextStart(file, alerts);
        const auto generations = generationsIn(file);
        ASSERT_TRUE(isOldOrNew(generations)) << ::testing::PrintToString(generations);
        if (beforeStart) {
            EXPECT_EQ(*beforeStart, generations);
        }
        EXPECT_GE(generations.back(), lastGeneration) << "a finished generation was lost";
        lastGeneration = generations.back();
        EXPECT_EQ(nextStart.objectForKey("k0"), generations.front());
        EXPECT_EQ(leftOversIn(folder), std::vector<std::string>{});
        if (hardLinked) {
            EXPECT_EQ(readFile(secondName), readFile(file));
            EXPECT_EQ(fs::hard_link_count(file), 2u);
        }
    }
    EXPECT_TRUE(alerts.shown.empty());
    std::cout << killed << " of 1000 writers were killed while writing; the last complete "
              << "generation was " << lastGeneration << "\n";
    fs::remove(secondName);
    removeTree(folder);
}

}  // namespace

TEST(PreferencesKillTest, AfterAKillAtAnyMomentEveryKeyHoldsItsOldOrNewValue) {
    killWritersAtRandomMoments(false);
}

TEST(PreferencesKillTest, AHardLinkedFileWrittenInPlaceSurvivesAKillAtAnyMoment) {
    killWritersAtRandomMoments(true);
}
