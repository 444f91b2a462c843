#pragma once

#include <functional>
#include <string>

#include "foundation/NotificationCenter.hpp"
#include "platform/CloudKeyValueStore.hpp"
#include "platform/Log.hpp"
#include "platform/ModalAlerts.hpp"
#include "platform/UserAlerts.hpp"
#include "settings/CloudStoreChange.hpp"
#include "settings/Config.hpp"
#include "settings/ConfigMerge.hpp"

namespace waypointer {

class Defaults;
class ReticleSpecModel;

// Applies the configuration document found in the shared store: on first contact when the
// person agrees; afterwards what it changed since the state this machine last shared with it
// is joined with what changed here meanwhile (`ConfigMerge`), and the joined values are written
// back when the document lacks a change of this machine. A document carrying a value this
// program cannot use is not applied at all.
class CloudConfigImporter {
public:
    // The store's key of the configuration document.
    static inline const std::string configKey = "config";

    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        CloudKeyValueStore& store;
        ModalAlerts& alerts;
        UserAlerts& userAlerts;
        Log& log;
        // Writes this machine's configuration to the store instead of importing one.
        std::function<void()> uploadCurrentConfig;
        // This machine's synced values as a document carries them.
        std::function<ConfigMerge::Values()> currentValues;
    };

    explicit CloudConfigImporter(Services services);

    void importCloudConfig(const CloudStoreChange& change);

private:
    void importDocument();
    // False, telling once per document, when the document carries a value that cannot be used.
    bool isUsable(const Config& config, const std::string& text);
    void joinWithLocalChanges(const Config& config);
    // Asks whether to replace this machine's configuration; the other answer uploads it.
    bool userAcceptsImport();
    // Which side's value the user keeps where both machines changed the same ones.
    ConfigMerge::Side userKeepsSide(const std::vector<ConfigMerge::Conflict>& conflicts);
    void apply(const ConfigMerge::Values& values);
    // The document's values for the synced settings.
    ConfigMerge::Values syncedValues(const Config& config);
    void rememberSynced(const Config& config, ConfigMerge::Values values);

    Services services_;
    bool askingUser_ = false;
    std::string refusedDocument_;
};

}  // namespace waypointer
