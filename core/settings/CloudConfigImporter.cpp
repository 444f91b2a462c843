#include "settings/CloudConfigImporter.hpp"

#include <map>
#include <string>
#include <vector>

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

enum FirstContactButton : std::size_t { importButton = 0, uploadButton = 1 };

const ModalAlert firstContactAlert{"Existing Sync Folder Configuration",
                                   "Do you want to import your existing sync folder configuration?",
                                   {"Yes", "No, upload my current configuration"}};

enum ConflictButton : std::size_t { keepLocalButton = 0, takeRemoteButton = 1 };

// The words for a cell of the set, by its member name.
std::string cellWords(const std::string& member) {
    static const std::map<std::string, std::string> words = {
        {"tl", "top-left"}, {"t", "top"},          {"tr", "top-right"}, {"l", "left"},
        {"r", "right"},     {"bl", "bottom-left"}, {"b", "bottom"},     {"br", "bottom-right"}};
    const auto found = words.find(member);
    return found == words.end() ? member : found->second;
}

// "the top and left cells and other settings", as far as each applies.
std::string changedOnBoth(const std::vector<ConfigMerge::Conflict>& conflicts) {
    std::vector<std::string> cells;
    bool settings = false;
    for (const auto& conflict : conflicts) {
        if (conflict.cell.empty() || cellWords(conflict.cell) == conflict.cell) {
            settings = true;
        } else {
            cells.push_back(cellWords(conflict.cell));
        }
    }
    std::string text;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        text += index == 0 ? "the " : index + 1 == cells.size() ? " and " : ", ";
        text += cells[index];
    }
    if (!cells.empty()) {
        text += cells.size() == 1 ? " cell" : " cells";
    }
    if (settings) {
        text += cells.empty() ? "some settings" : " and some settings";
    }
    return text;
}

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

// A document that does not decode, or cannot be used, stays as it is in the store: it may be
// another program's, or one still being written, and removing it would lose it for every
// machine.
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
    if (!isUsable(*config, *text)) {
        return;
    }
    if (config == services_.defaults.lastWrittenConfig().typedValue()) {
        return;
    }
    if (services_.defaults.lastCloudSync().value()) {
        joinWithLocalChanges(*config);
    } else if (userAcceptsImport()) {
        const auto values = syncedValues(*config);
        apply(values);
        services_.defaults.lastCloudSync().setValue(config->timestamp);
        rememberSynced(*config, values);
    }
}

// Applying a set this program cannot read would put the built-in cells in place of the
// person's own, and the next change here would send those to every machine.
bool CloudConfigImporter::isUsable(const Config& config, const std::string& text) {
    std::string unusable;
    for (const Default* setting : services_.defaults.syncedDefaults()) {
        const auto entry = config.defaults.find(setting->key());
        if (entry != config.defaults.end() && !setting->canImport(entry->second)) {
            unusable += (unusable.empty() ? "" : ", ") + setting->key();
        }
    }
    if (unusable.empty()) {
        return true;
    }
    if (text != refusedDocument_) {
        refusedDocument_ = text;
        services_.log.write(LogLevel::error,
                            "com-quillbyte-Waypointer the configuration document in the sync "
                            "folder holds values this version cannot use (" +
                                unusable + "); it is left as it is and nothing is imported");
        services_.userAlerts.show(
            "Configuration from the sync folder not applied",
            "The configuration in the sync folder was written by another version of Waypointer "
            "or is damaged, and this version cannot read all of it.\nYour cells and settings "
            "here stay as they are; the next change you make here replaces that configuration.");
    }
    return false;
}

// A document is joined with the state it was written on: this machine's last document when
// the writer had taken it, else the last document this machine took, whose changes the writer
// then holds either way. A document that does not say what it was written on (another
// version's) is taken as written on the latest of the two. Without either (kept since this
// machine last took or wrote a document), a later document wins as a whole, and the record
// starts with it.
void CloudConfigImporter::joinWithLocalChanges(const Config& config) {
    Defaults& defaults = services_.defaults;
    const auto remote = syncedValues(config);
    const auto& synced = defaults.lastSyncedConfig().typedValue();
    const auto& written = defaults.lastWrittenConfig().typedValue();
    const bool onWritten = written && (!config.basedOn || config.basedOn == written->timestamp);
    const auto& record = onWritten || !synced ? written : synced;
    const auto lastSync = *defaults.lastCloudSync().value();
    if (!record) {
        if (config.timestamp > lastSync) {
            apply(remote);
            defaults.lastCloudSync().setValue(config.timestamp);
        }
        rememberSynced(config, remote);
        return;
    }
    const auto& cellSetKey = defaults.mainReticleSpec().key();
    auto result =
        ConfigMerge::merge(record->defaults, services_.currentValues(), remote, cellSetKey);
    if (!result.conflicts.empty()) {
        const auto kept = userKeepsSide(result.conflicts);
        // Joined again: the cells may have changed here while the question was open.
        result = ConfigMerge::merge(record->defaults, services_.currentValues(), remote, cellSetKey,
                                    kept);
    }
    const auto local = services_.currentValues();
    if (result.merged != local) {
        apply(result.merged);
    }
    if (config.timestamp > lastSync) {
        defaults.lastCloudSync().setValue(config.timestamp);
    }
    rememberSynced(config, result.base);
    if (result.documentBehind) {
        services_.uploadCurrentConfig();
    }
}

ConfigMerge::Side CloudConfigImporter::userKeepsSide(
    const std::vector<ConfigMerge::Conflict>& conflicts) {
    const ModalAlert question{"Cells Changed on Two Computers",
                              "This computer and another one changed " + changedOnBoth(conflicts) +
                                  " at about the same time. Which should both keep?",
                              {"Keep This Computer's", "Use the Other Computer's"}};
    services_.notifications.post(Notifications::alertWillDisplay);
    askingUser_ = true;
    const auto answer = services_.alerts.runModal(question);
    askingUser_ = false;
    return answer == takeRemoteButton ? ConfigMerge::Side::remote : ConfigMerge::Side::local;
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

void CloudConfigImporter::apply(const ConfigMerge::Values& values) {
    Defaults& defaults = services_.defaults;
    defaults.isImportingConfig = true;
    for (Default* setting : defaults.syncedDefaults()) {
        const auto entry = values.find(setting->key());
        if (entry != values.end()) {
            setting->importValue(entry->second);
        }
    }
    // Also drops an application a hover left in the centre.
    services_.model.reloadMainSpec();
    services_.notifications.post(Notifications::configImported);
    // The cells changed as much as after a drop: whoever follows the cells looks again.
    services_.notifications.post(Notifications::appsUpdated);
    defaults.isImportingConfig = false;
}

ConfigMerge::Values CloudConfigImporter::syncedValues(const Config& config) {
    ConfigMerge::Values values;
    for (const Default* setting : services_.defaults.syncedDefaults()) {
        const auto entry = config.defaults.find(setting->key());
        if (entry != config.defaults.end()) {
            values.insert(*entry);
        }
    }
    return values;
}

void CloudConfigImporter::rememberSynced(const Config& config, ConfigMerge::Values values) {
    services_.defaults.lastSyncedConfig().setTypedValue(
        Config{config.bundleId, config.version, config.timestamp, std::move(values), {}});
    services_.defaults.lastWrittenConfig().setTypedValue(std::nullopt);
}

}  // namespace waypointer
