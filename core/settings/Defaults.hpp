#pragma once

#include <functional>
#include <vector>

#include "foundation/ScheduledWork.hpp"
#include "hotkeys/Shortcut.hpp"
#include "model/ReticleSpec.hpp"
#include "platform/MainQueue.hpp"
#include "platform/PreferencesStore.hpp"
#include "settings/BoolDefault.hpp"
#include "settings/CloudStoreChange.hpp"
#include "settings/Config.hpp"
#include "settings/DateDefault.hpp"
#include "settings/FloatDefault.hpp"
#include "settings/FolderLabel.hpp"
#include "settings/IntDefault.hpp"
#include "settings/IntEnumDefault.hpp"
#include "settings/JSONDefault.hpp"
#include "settings/LazyInstance.hpp"
#include "settings/OptionalBoolDefault.hpp"
#include "settings/OptionalFloatDefault.hpp"
#include "settings/ReportingPreferencesStore.hpp"
#include "settings/StringDefault.hpp"

namespace waypointer {

// The registry of every persistent setting: one shared instance per key, created on first
// use (reading the store at that moment) and kept for the registry's life. Each accessor is
// named after its key.
class Defaults {
public:
    using ConfigImporter = std::function<void(const CloudStoreChange&)>;

    Defaults(PreferencesStore& store, MainQueue& mainQueue);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    JSONDefault<ReticleSpec>& mainReticleSpec();
    JSONDefault<ReticleSpec>& farReticleSpec();
    IntDefault& safeAreaSize();
    FloatDefault& reticleDisplayMinDist();
    FloatDefault& firstRingDist();
    FloatDefault& outerSafeArea();
    OptionalBoolDefault& iCloudSync();
    DateDefault& lastCloudSync();
    // The synced values this machine last knew the shared document to hold when it took
    // another machine's document: what a document is compared with to tell its changes from
    // this machine's.
    JSONDefault<Config>& lastSyncedConfig();
    // The document this machine wrote last, until it takes another machine's: the state a
    // document written after that one was taken is compared with instead.
    JSONDefault<Config>& lastWrittenConfig();
    IntDefault& reticleMouseButton();
    IntDefault& reticleFlags();
    BoolDefault& hideMenuBarIcon();
    BoolDefault& launchOnLogin();
    BoolDefault& relaunchOpensMenu();
    StringDefault& lastVersion();
    OptionalBoolDefault& reticleFade();
    IntDefault& hoverMillis();
    OptionalBoolDefault& background();
    OptionalBoolDefault& relaunchActive();
    OptionalBoolDefault& lastFrontAppCanBeWaypointer();
    OptionalBoolDefault& hapticFeedback();
    OptionalBoolDefault& showTags();
    OptionalBoolDefault& arrowKeysDisplays();
    OptionalBoolDefault& vimKeyShortcuts();
    IntEnumDefault<FolderLabel>& folderLabel();
    IntDefault& bookmarkLoadAttempts();
    IntDefault& bookmarkRetryDelay();
    OptionalBoolDefault& dropInReticleReplaces();
    OptionalBoolDefault& hideFrontmost();
    OptionalBoolDefault& bringAllWindowsFront();
    IntDefault& restToOneTouches();
    JSONDefault<Shortcut>& triggerShortcut();
    OptionalBoolDefault& triggerDownUp();
    OptionalFloatDefault& triggerDistance();
    OptionalBoolDefault& showBadges();
    BoolDefault& automaticUpdateChecks();
    // Where update checks read the newest release; absent: the program's own feed.
    StringDefault& updateFeedURL();
    OptionalBoolDefault& autoRestartOnWake();
    FloatDefault& restartOnWakeDelay();
    OptionalBoolDefault& helperRelaunch();
    // The folder that carries the configuration document between machines; unset means the
    // platform's default folder.
    StringDefault& syncFolder();

    // The settings a configuration import applies, in the order it applies them.
    std::vector<Default*> syncedDefaults();

    bool isImportingConfig = false;

    // Schedules the configuration import two seconds from now, replacing an import still
    // waiting, so a burst of changes leads to one import with the last change.
    void changesDetectedWithNotification(const CloudStoreChange& change);
    // The import to run; until one is set, a scheduled import does nothing.
    void setConfigImporter(ConfigImporter importer);

    // Reports the key of every setting whose value changes, after it is stored (configuration
    // import included, and a change made outside the program once the setting took it), while
    // the subscription lives.
    Subscription addChangeObserver(ReportingPreferencesStore::Observer observer);
    // Reports the key of every setting that took a value someone changed outside the program
    // (the user editing the stored file, say), after the change observers.
    Subscription addOutsideChangeObserver(ReportingPreferencesStore::Observer observer);

private:
    // Every setting, each created now when it was not yet.
    std::vector<Default*> everySetting();
    void takeOutsideChanges(const std::vector<std::string>& keys);

    ReportingPreferencesStore store_;
    MainQueue& mainQueue_;
    ConfigImporter configImporter_;
    ScheduledWork pendingImport_;

    LazyInstance<JSONDefault<ReticleSpec>> mainReticleSpec_;
    LazyInstance<JSONDefault<ReticleSpec>> farReticleSpec_;
    LazyInstance<IntDefault> safeAreaSize_;
    LazyInstance<FloatDefault> reticleDisplayMinDist_;
    LazyInstance<FloatDefault> firstRingDist_;
    LazyInstance<FloatDefault> outerSafeArea_;
    LazyInstance<OptionalBoolDefault> iCloudSync_;
    LazyInstance<DateDefault> lastCloudSync_;
    LazyInstance<JSONDefault<Config>> lastSyncedConfig_;
    LazyInstance<JSONDefault<Config>> lastWrittenConfig_;
    LazyInstance<IntDefault> reticleMouseButton_;
    LazyInstance<IntDefault> reticleFlags_;
    LazyInstance<BoolDefault> hideMenuBarIcon_;
    LazyInstance<BoolDefault> launchOnLogin_;
    LazyInstance<BoolDefault> relaunchOpensMenu_;
    LazyInstance<StringDefault> lastVersion_;
    LazyInstance<OptionalBoolDefault> reticleFade_;
    LazyInstance<IntDefault> hoverMillis_;
    LazyInstance<OptionalBoolDefault> background_;
    LazyInstance<OptionalBoolDefault> relaunchActive_;
    LazyInstance<OptionalBoolDefault> lastFrontAppCanBeWaypointer_;
    LazyInstance<OptionalBoolDefault> hapticFeedback_;
    LazyInstance<OptionalBoolDefault> showTags_;
    LazyInstance<OptionalBoolDefault> arrowKeysDisplays_;
    LazyInstance<OptionalBoolDefault> vimKeyShortcuts_;
    LazyInstance<IntEnumDefault<FolderLabel>> folderLabel_;
    LazyInstance<IntDefault> bookmarkLoadAttempts_;
    LazyInstance<IntDefault> bookmarkRetryDelay_;
    LazyInstance<OptionalBoolDefault> dropInReticleReplaces_;
    LazyInstance<OptionalBoolDefault> hideFrontmost_;
    LazyInstance<OptionalBoolDefault> bringAllWindowsFront_;
    LazyInstance<IntDefault> restToOneTouches_;
    LazyInstance<JSONDefault<Shortcut>> triggerShortcut_;
    LazyInstance<OptionalBoolDefault> triggerDownUp_;
    LazyInstance<OptionalFloatDefault> triggerDistance_;
    LazyInstance<OptionalBoolDefault> showBadges_;
    LazyInstance<BoolDefault> automaticUpdateChecks_;
    LazyInstance<StringDefault> updateFeedURL_;
    LazyInstance<OptionalBoolDefault> autoRestartOnWake_;
    LazyInstance<FloatDefault> restartOnWakeDelay_;
    LazyInstance<OptionalBoolDefault> helperRelaunch_;
    LazyInstance<StringDefault> syncFolder_;
    ObserverList<ReportingPreferencesStore::Observer> outsideObservers_;
    // Last: ends before the settings it reloads.
    Subscription outsideChanges_;
};

}  // namespace waypointer
