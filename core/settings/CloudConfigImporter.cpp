#include "settings/CloudConfigImporter.hpp"

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

enum FirstContactButton : std::size_t { importButton = 0, uploadButton = 1 };

const ModalAlert firstContactAlert{"Existing Sync Folder Configuration",
                                   "Do you want to import your existing sync folder configuration?",
                                   {"Yes", "No, upload my current configuration"}};

}  // namespace

CloudConfigImporter::CloudConfigImporter(Services services) : services_(std::move(services)) {}

void CloudConfigImporter::importCloudConfig(const CloudStoreChange& change) {
    // The store keeps reporting while the question is open; the answer decides what those
    // changes mean, so they are looked at again once it is given.
    if (askingUser_) {
        services_.defaults.changesDetectedWithNotification(change);
        return;
    }
    for (const std::string& key : change.changedKeys) {
        if (key == configKey) {
            importDocument();
        }
    }
}

// A document that does not decode stays as it is in the store: it may be another program's,
// or one still being written, and removing it would lose it for every machine.
void CloudConfigImporter::importDocument() {
    const auto text = services_.store.stringForKey(configKey);
    if (!text) {
        return;
    }
    const auto config = Config::fromJsonText(*text);
    if (!config) {
        services_.log.write(LogLevel::error,
                            "com-quillbyte-Waypointer the configuration document in the sync "
                            "folder is not valid; it is left as it is and nothing is imported");
        return;
    }
    if (shouldApply(*config)) {
        apply(*config);
    }
}

bool CloudConfigImporter::shouldApply(const Config& config) {
    if (const auto lastSync = services_.defaults.lastCloudSync().value()) {
        return config.timestamp > *lastSync;
    }
    return userAcceptsImport();
}

bool CloudConfigImporter::userAcceptsImport() {
    services_.notifications.post(Notifications::alertWillDisplay);
    askingUser_ = true;
    const auto answer = services_.alerts.runModal(firstContactAlert);
    askingUser_ = false;
    if (answer == uploadButton) {
        services_.uploadCurrentConfig();
    }
    return answer == importButton;
}

void CloudConfigImporter::apply(const Config& config) {
    Defaults& defaults = services_.defaults;
    defaults.isImportingConfig = true;
    for (Default* setting : defaults.syncedDefaults()) {
        const auto entry = config.defaults.find(setting->key());
        if (entry != config.defaults.end()) {
            setting->importValue(entry->second);
        }
    }
    // Also drops an application a hover left in the centre.
    services_.model.reloadMainSpec();
    services_.notifications.post(Notifications::configImported);
    // The cells changed as much as after a drop: whoever follows the cells looks again.
    services_.notifications.post(Notifications::appsUpdated);
    defaults.lastCloudSync().setValue(config.timestamp);
    defaults.isImportingConfig = false;
}

}  // namespace waypointer
