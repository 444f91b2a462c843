#pragma once

#include <functional>
#include <string>

#include "foundation/NotificationCenter.hpp"
#include "platform/CloudKeyValueStore.hpp"
#include "platform/Log.hpp"
#include "platform/ModalAlerts.hpp"
#include "settings/CloudStoreChange.hpp"
#include "settings/Config.hpp"

namespace waypointer {

class Defaults;
class ReticleSpecModel;

// Applies the configuration document found in the shared store: on first contact when the
// person agrees, afterwards whenever the document is newer than the last one this machine is
// in step with.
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
        Log& log;
        // Writes this machine's configuration to the store instead of importing one.
        std::function<void()> uploadCurrentConfig;
    };

    explicit CloudConfigImporter(Services services);

    void importCloudConfig(const CloudStoreChange& change);

private:
    void importDocument();
    bool shouldApply(const Config& config);
    // Asks whether to replace this machine's configuration; the other answer uploads it.
    bool userAcceptsImport();
    void apply(const Config& config);

    Services services_;
    bool askingUser_ = false;
};

}  // namespace waypointer
