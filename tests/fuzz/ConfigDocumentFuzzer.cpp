// The configuration document in the sync folder: any text under its "config" key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.hpp"
#include "model/ReticleSpecModel.hpp"
#include "settings/CloudConfigImporter.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"
#include "testing/FakeCloudKeyValueStore.hpp"
#include "testing/FakeModalAlerts.hpp"
#include "testing/FakePlatform.hpp"

using namespace waypointer;
using fuzzing::require;

// The text is decoded twice: directly here, to work out whether the import ought to succeed, and
// again by way of the importer, whose effects are then held against that answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = Config::fromJsonText(text);

    if (decoded) {
        const std::string encoded = decoded->toJsonText();
        // Only the encoder's own text is compared, never the input, since two JSON texts can
        // differ in spacing or key order and still mean the same document.
        const auto again = Config::fromJsonText(encoded);
        require(again && *again == *decoded, "a decoded document encodes to the same document");
        require(again->toJsonText() == encoded, "encoding a document is stable");
    }

    // A machine meeting the document for the first time, whose person agrees to import it.
    testing::FakePlatform fakes;
    // Locals are destroyed in reverse order, so the fakes must stay declared before the context
    // and the importer built on them.
    AppContext context(fakes.platform());
    testing::FakeCloudKeyValueStore cloud;
    testing::FakeModalAlerts alerts;
    bool uploaded = false;
    CloudConfigImporter importer({context.defaults(), context.reticleSpecModel(),
                                  context.notifications(), cloud, alerts, fakes.alerts, fakes.log,
                                  [&uploaded] { uploaded = true; },
                                  [] { return ConfigMerge::Values{}; }});
    // A document can be used when every synced setting can take what it carries.
    bool usable = decoded.has_value();
    // Text that did not decode gives an empty list, so the body never dereferences an empty
    // `decoded`.
    for (const Default* setting :
         decoded ? context.defaults().syncedDefaults() : std::vector<Default*>{}) {
        const auto entry = decoded->defaults.find(setting->key());
        // A setting the document leaves out does not count against it, and a key that no synced
        // setting has is never looked at; one refused value makes the whole document unusable.
        usable = usable && (entry == decoded->defaults.end() || setting->canImport(entry->second));
    }
    // The change passed to the importer names just the key, so the text has to be in the store
    // first.
    cloud.texts[CloudConfigImporter::configKey] = text;
    importer.importCloudConfig({CloudStoreChange::serverChange, {CloudConfigImporter::configKey}});

    require(!uploaded && cloud.writes.empty(), "importing writes nothing to the sync folder");
    if (!usable) {
        require(fakes.store.writes.empty(), "a rejected document changes no stored setting");
        require(alerts.shown.empty(), "a rejected document asks nothing");
        // Exactly one alert is required when the document decodes but a setting refuses its value;
        // for text that does not decode, the number of alerts is left open.
        require(!decoded || fakes.alerts.shown.size() == 1,
                "a document that cannot be used is shown to the person");
        return 0;
    }
    // Reaching this point means `usable` is true, which implies that `decoded` holds a value.
    require(context.defaults().lastCloudSync().value() == decoded->timestamp,
            "an imported document's time is the last sync");
    return 0;
}
