// The stored cell sets: any text under mainReticleSpec and farReticleSpec.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.hpp"
#include "model/ReticleSpec.hpp"
#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"
#include "testing/FakeConventions.hpp"
#include "testing/FakeLog.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"

using namespace waypointer;
using fuzzing::require;

namespace {

// A cell set read back from the store by a fresh model, as the next launch reads it.
ReticleSpec farSpecOfNextLaunch(testing::MemoryPreferencesStore& store) {
    testing::FakeMainQueue queue;
    Defaults defaults(store, queue);
    testing::FakeLog log;
    return ReticleSpecModel(defaults, testing::fakeConventions(), log).farSpec();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = ReticleSpec::fromJsonText(text);

    if (decoded) {
        const std::string encoded = decoded->toJsonText();
        const auto again = ReticleSpec::fromJsonText(encoded);
        require(again && *again == *decoded, "a decoded cell set encodes to the same cell set");
        require(again->toJsonText() == encoded, "encoding a cell set is stable");
    }

    testing::MemoryPreferencesStore store;
    store.seed("mainReticleSpec", text);
    store.seed("farReticleSpec", text);
    testing::FakeMainQueue queue;
    Defaults defaults(store, queue);
    testing::FakeLog log;
    ReticleSpecModel model(defaults, testing::fakeConventions(), log);
    require(store.writes.empty(), "reading the stored cell sets writes nothing");
    require(!decoded || model.farSpec() == *decoded, "a stored cell set that decodes is used");
    require(decoded || model.farSpec().outerActions().empty(),
            "a stored cell set that does not decode leaves the far cells empty");

    // A change saves the whole set; the next launch reads exactly what this one holds.
    model.setFarAction(Action{"fuzz.app", ActionType::app}, Directional::tl);
    require(farSpecOfNextLaunch(store) == model.farSpec(), "a saved cell set reads back the same");
    return 0;
}
