#include "settings/CloudConfigSync.hpp"

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

CloudConfigSync::CloudConfigSync(Services services)
    : services_(std::move(services)),
      importer_(CloudConfigImporter::Services{
          services_.defaults, services_.model, services_.notifications, services_.store,
          services_.alerts, services_.userAlerts, services_.log, [this] { uploadCurrentConfig(); },
          [this] { return currentConfig().defaults; }}) {}

CloudConfigSync::~CloudConfigSync() {
    services_.defaults.setConfigImporter(nullptr);
}

void CloudConfigSync::start() {
    services_.defaults.setConfigImporter(
        [this](const CloudStoreChange& change) { importer_.importCloudConfig(change); });
    settingChanges_ = services_.defaults.addChangeObserver(
        [this](const std::string& key) { settingChanged(key); });
    if (syncIsOn()) {
        watchStore();
        lookAtStoredDocument();
    }
}

bool CloudConfigSync::syncIsOn() const {
    return services_.defaults.iCloudSync().isUserEnabled();
}

void CloudConfigSync::settingChanged(const std::string& key) {
    Defaults& defaults = services_.defaults;
    if (key == defaults.iCloudSync().key()) {
        syncSwitched();
        return;
    }
    if (defaults.isImportingConfig || !syncIsOn()) {
        return;
    }
    for (const Default* setting : defaults.syncedDefaults()) {
        if (setting->key() == key) {
            uploadCurrentConfig();
            return;
        }
    }
}

// Switched on, the document already there is looked at first, so that switching on never
// overwrites another machine's configuration unasked; with none there, this machine's becomes
// the document. An import that switches syncing off stops the watch too.
void CloudConfigSync::syncSwitched() {
    if (!syncIsOn()) {
        storeChanges_.cancel();
        return;
    }
    if (storeChanges_.isActive()) {
        return;
    }
    watchStore();
    if (!lookAtStoredDocument() && !services_.defaults.isImportingConfig) {
        uploadCurrentConfig();
    }
}

void CloudConfigSync::watchStore() {
    storeChanges_ = services_.store.observeChanges([this](const CloudStoreChange& change) {
        services_.defaults.changesDetectedWithNotification(change);
    });
}

bool CloudConfigSync::lookAtStoredDocument() {
    if (!services_.store.stringForKey(CloudConfigImporter::configKey)) {
        return false;
    }
    services_.defaults.changesDetectedWithNotification(
        CloudStoreChange{CloudStoreChange::initialSyncChange, {CloudConfigImporter::configKey}});
    return true;
}

// The document's own timestamp becomes the last sync, and the document is kept, so this
// machine does not import what it has just written when the store reports the change.
void CloudConfigSync::uploadCurrentConfig() {
    Config config = currentConfig();
    Defaults& defaults = services_.defaults;
    if (const auto& written = defaults.lastWrittenConfig().typedValue()) {
        config.basedOn = written->timestamp;
    } else if (const auto& synced = defaults.lastSyncedConfig().typedValue()) {
        config.basedOn = synced->timestamp;
    }
    if (const auto error =
            services_.store.setString(CloudConfigImporter::configKey, config.toJsonText())) {
        services_.log.write(LogLevel::error,
                            "com-quillbyte-Waypointer cannot write the configuration document "
                            "to the sync folder:\n" +
                                *error);
        services_.userAlerts.show("Configuration not synced",
                                  "Waypointer could not write your configuration to the sync "
                                  "folder:\n" +
                                      *error);
        return;
    }
    defaults.lastCloudSync().setValue(config.timestamp);
    defaults.lastWrittenConfig().setTypedValue(config);
}

// The main set travels as its stored text; while none is stored the machine shows its own
// built-in set, which names this desktop's applications, so nothing is carried for it.
Config CloudConfigSync::currentConfig() const {
    Defaults& defaults = services_.defaults;
    Config config{services_.conventions.ownBundleId,
                  services_.conventions.bundleVersion,
                  documentTimestamp(),
                  {},
                  {}};
    if (const auto& mainSet = defaults.mainReticleSpec().value()) {
        config.defaults[defaults.mainReticleSpec().key()] = CodableDefault{.stringValue = mainSet};
    }
    config.defaults[defaults.safeAreaSize().key()] =
        CodableDefault{.intValue = defaults.safeAreaSize().value()};
    config.defaults[defaults.iCloudSync().key()] =
        CodableDefault{.intValue = static_cast<std::int64_t>(defaults.iCloudSync().value())};
    return config;
}

// Machines' clocks differ: a document written here must still be later than the one this
// machine last took, or the machine that wrote that one would ignore it.
Config::TimePoint CloudConfigSync::documentTimestamp() const {
    const auto now = Config::documentTime(services_.currentDate());
    const auto lastSync = services_.defaults.lastCloudSync().value();
    if (lastSync && now <= *lastSync) {
        return Config::documentTime(*lastSync) + std::chrono::microseconds{1};
    }
    return now;
}

}  // namespace waypointer
