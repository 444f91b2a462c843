// One setting written to the preferences file as the program writes it: the file read again,
// the change merged in and the whole object replaced atomically (temporary file, fsync,
// rename) in a real folder.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "settings/JsonPreferencesStore.hpp"
#include "support/TemporaryFolder.hpp"
#include "testing/FakeUserAlerts.hpp"

namespace {

void preferencesWrite(benchmark::State& state) {
    waypointer::testing::TemporaryFolder folder;
    waypointer::testing::FakeUserAlerts alerts;
    waypointer::linux_platform::JsonPreferencesStore store(folder.path("preferences.json"), alerts);
    // A file of the usual size: both cell sets and a few dozen settings.
    nlohmann::json cells = {{"id", 0}};
    for (const char* cell : {"t", "tr", "r", "br", "b", "bl", "l", "tl"}) {
        cells[cell] = {{"stringValue", std::string("org.example.App-") + cell}, {"type", 0}};
    }
    store.setObject("mainReticleSpec", cells.dump());
    store.setObject("farReticleSpec", cells.dump());
    for (int n = 0; n < 40; ++n) {
        store.setObject("setting" + std::to_string(n), n);
    }
    int value = 0;
    for (auto _ : state) {
        store.setObject("reticleDisplayMinDist", ++value % 50);
    }
}
BENCHMARK(preferencesWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
