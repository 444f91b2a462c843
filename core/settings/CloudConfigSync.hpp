#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "foundation/NotificationCenter.hpp"
#include "platform/CloudKeyValueStore.hpp"
#include "platform/Conventions.hpp"
#include "platform/Log.hpp"
#include "platform/ModalAlerts.hpp"
#include "platform/UserAlerts.hpp"
#include "settings/CloudConfigImporter.hpp"

namespace waypointer {

class Defaults;
class ReticleSpecModel;

// Keeps the synced settings in step with the configuration document in the shared store while
// syncing (`iCloudSync`) is on: changes of the store lead, after they settle, to an import, and
// each change of a synced setting made here writes the document for the other machines.
class CloudConfigSync {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        CloudKeyValueStore& store;
        ModalAlerts& alerts;
        UserAlerts& userAlerts;
        Log& log;
        const Conventions& conventions;
        // The date written into a document.
        Clock currentDate;
    };

    explicit CloudConfigSync(Services services);
    ~CloudConfigSync();
    CloudConfigSync(const CloudConfigSync&) = delete;
    CloudConfigSync& operator=(const CloudConfigSync&) = delete;

    // At launch: takes the store's changes while syncing is on, and looks at the document the
    // store already holds, which may have changed while the program was not running. Nothing is
    // written until a synced setting changes.
    void start();
    // Writes this machine's synced settings as a new document.
    void uploadCurrentConfig();

private:
    bool syncIsOn() const;
    void settingChanged(const std::string& key);
    void syncSwitched();
    void watchStore();
    // Schedules an import of the document the store holds; false when it holds none.
    bool lookAtStoredDocument();
    Config currentConfig() const;
    Config::TimePoint documentTimestamp() const;

    Services services_;
    CloudConfigImporter importer_;
    Subscription settingChanges_;
    Subscription storeChanges_;
};

}  // namespace waypointer
