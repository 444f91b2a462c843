/*
 * Creates the program's settings on demand and connects them to the changes around them. Each
 * accessor passes the reporting store and its key to a lazy holder, so a setting's writes go
 * through store_, where change observers are registered. Changes made outside the program arrive
 * through the subscription taken in the constructor: the affected settings reload, then both
 * groups of observers hear of it. Changes from the cloud store instead start a delayed import
 * through the main queue, run by a function set from outside.
 */
#include "settings/Defaults.hpp"

#include <algorithm>

namespace waypointer {

// The callback captures this, which is one reason the registry can be neither copied nor moved.
// The subscription is the last member, so the settings and observer list that the callback uses
// exist before it is registered.
Defaults::Defaults(PreferencesStore& store, MainQueue& mainQueue)
    : store_(store),
      mainQueue_(mainQueue),
      outsideChanges_(store_.observeOutsideChanges(
          [this](const std::vector<std::string>& keys) { takeOutsideChanges(keys); })) {}

// Members end in reverse order of declaration: first the outside subscription, then the observers
// and settings, then the waiting import, and store_ last, since the settings hold references to
// it.
Defaults::~Defaults() = default;

// The key text names the stored entry, so changing it here would leave the value already stored
// under the old key unread.
JSONDefault<ReticleSpec>& Defaults::mainReticleSpec() {
    return mainReticleSpec_.get(store_, "mainReticleSpec");
}

JSONDefault<ReticleSpec>& Defaults::farReticleSpec() {
    return farReticleSpec_.get(store_, "farReticleSpec");
}

// The number after the key is handed to the setting when it is created on first use; the same
// holds for the other accessors that pass one.
IntDefault& Defaults::safeAreaSize() {
    return safeAreaSize_.get(store_, "safeAreaSize", 25);
}

FloatDefault& Defaults::reticleDisplayMinDist() {
    return reticleDisplayMinDist_.get(store_, "reticleDisplayMinDist");
}

FloatDefault& Defaults::firstRingDist() {
    return firstRingDist_.get(store_, "firstRingDist", 200);
}

FloatDefault& Defaults::outerSafeArea() {
    return outerSafeArea_.get(store_, "outerSafeArea", 1001);
}

OptionalBoolDefault& Defaults::iCloudSync() {
    return iCloudSync_.get(store_, "iCloudSync");
}

DateDefault& Defaults::lastCloudSync() {
    return lastCloudSync_.get(store_, "lastCloudSync");
}

// This record and lastWrittenConfig hold whole Config documents for telling changes apart during
// sync. Neither appears in syncedDefaults, so an import does not apply them as settings.
JSONDefault<Config>& Defaults::lastSyncedConfig() {
    return lastSyncedConfig_.get(store_, "lastSyncedConfig");
}

JSONDefault<Config>& Defaults::lastWrittenConfig() {
    return lastWrittenConfig_.get(store_, "lastWrittenConfig");
}

IntDefault& Defaults::reticleMouseButton() {
    return reticleMouseButton_.get(store_, "reticleMouseButton");
}

IntDefault& Defaults::reticleFlags() {
    return reticleFlags_.get(store_, "reticleFlags");
}

BoolDefault& Defaults::hideMenuBarIcon() {
    return hideMenuBarIcon_.get(store_, "hideMenuBarIcon");
}

BoolDefault& Defaults::launchOnLogin() {
    return launchOnLogin_.get(store_, "launchOnLogin");
}

BoolDefault& Defaults::relaunchOpensMenu() {
    return relaunchOpensMenu_.get(store_, "relaunchOpensMenu");
}

StringDefault& Defaults::lastVersion() {
    return lastVersion_.get(store_, "lastVersion");
}

OptionalBoolDefault& Defaults::reticleFade() {
    return reticleFade_.get(store_, "reticleFade");
}

IntDefault& Defaults::hoverMillis() {
    return hoverMillis_.get(store_, "hoverMillis");
}

OptionalBoolDefault& Defaults::background() {
    return background_.get(store_, "background");
}

OptionalBoolDefault& Defaults::relaunchActive() {
    return relaunchActive_.get(store_, "relaunchActive");
}

OptionalBoolDefault& Defaults::lastFrontAppCanBeWaypointer() {
    return lastFrontAppCanBeWaypointer_.get(store_, "lastFrontAppCanBeWaypointer");
}

OptionalBoolDefault& Defaults::hapticFeedback() {
    return hapticFeedback_.get(store_, "hapticFeedback");
}

OptionalBoolDefault& Defaults::showTags() {
    return showTags_.get(store_, "showTags");
}

OptionalBoolDefault& Defaults::arrowKeysDisplays() {
    return arrowKeysDisplays_.get(store_, "arrowKeysDisplays");
}

OptionalBoolDefault& Defaults::vimKeyShortcuts() {
    return vimKeyShortcuts_.get(store_, "vimKeyShortcuts");
}

IntEnumDefault<FolderLabel>& Defaults::folderLabel() {
    return folderLabel_.get(store_, "folderLabel", FolderLabel::acronym);
}

IntDefault& Defaults::bookmarkLoadAttempts() {
    return bookmarkLoadAttempts_.get(store_, "bookmarkLoadAttempts", 3);
}

IntDefault& Defaults::bookmarkRetryDelay() {
    return bookmarkRetryDelay_.get(store_, "bookmarkRetryDelay", 5);
}

OptionalBoolDefault& Defaults::dropInReticleReplaces() {
    return dropInReticleReplaces_.get(store_, "dropInReticleReplaces");
}

OptionalBoolDefault& Defaults::hideFrontmost() {
    return hideFrontmost_.get(store_, "hideFrontmost");
}

OptionalBoolDefault& Defaults::bringAllWindowsFront() {
    return bringAllWindowsFront_.get(store_, "bringAllWindowsFront");
}

IntDefault& Defaults::restToOneTouches() {
    return restToOneTouches_.get(store_, "restToOneTouches");
}

JSONDefault<Shortcut>& Defaults::triggerShortcut() {
    return triggerShortcut_.get(store_, "triggerShortcut");
}

OptionalBoolDefault& Defaults::triggerDownUp() {
    return triggerDownUp_.get(store_, "triggerDownUp");
}

OptionalFloatDefault& Defaults::triggerDistance() {
    return triggerDistance_.get(store_, "triggerDistance");
}

OptionalBoolDefault& Defaults::showBadges() {
    return showBadges_.get(store_, "showBadges");
}

BoolDefault& Defaults::automaticUpdateChecks() {
    return automaticUpdateChecks_.get(store_, "automaticUpdateChecks");
}

StringDefault& Defaults::updateFeedURL() {
    return updateFeedURL_.get(store_, "updateFeedURL");
}

OptionalBoolDefault& Defaults::autoRestartOnWake() {
    return autoRestartOnWake_.get(store_, "autoRestartOnWake");
}

FloatDefault& Defaults::restartOnWakeDelay() {
    return restartOnWakeDelay_.get(store_, "restartOnWakeDelay", 1);
}

OptionalBoolDefault& Defaults::helperRelaunch() {
    return helperRelaunch_.get(store_, "helperRelaunch");
}

StringDefault& Defaults::syncFolder() {
    return syncFolder_.get(store_, "syncFolder");
}

// Creates these settings if needed. The pointers stay valid for the registry's life, because the
// instances are kept in its members.
std::vector<Default*> Defaults::syncedDefaults() {
    return {&mainReticleSpec(), &safeAreaSize(), &iCloudSync()};
}

void Defaults::changesDetectedWithNotification(const CloudStoreChange& change) {
    // The change is captured by value, as the caller's reference may be gone when the work runs.
    // The importer is looked up only then, so one set during the wait is used. Changes at 0 s and
    // 1.5 s lead to one import at 3.5 s, with the second change.
    pendingImport_ = mainQueue_.asyncAfter(2, [this, change] {
        if (configImporter_) {
            configImporter_(change);
        }
    });
}

void Defaults::setConfigImporter(ConfigImporter importer) {
    configImporter_ = std::move(importer);
}

// Registers with the reporting store rather than with single settings, so one observer hears about
// all keys, including settings not created yet.
Subscription Defaults::addChangeObserver(ReportingPreferencesStore::Observer observer) {
    return store_.addObserver(std::move(observer));
}

Subscription Defaults::addOutsideChangeObserver(ReportingPreferencesStore::Observer observer) {
    return outsideObservers_.add(std::move(observer));
}

// A setting created only now reads the changed value at creation, so it reports nothing: its
// readers have not read it yet.
void Defaults::takeOutsideChanges(const std::vector<std::string>& keys) {
    // Goes by setting, not by reported key: a key listed twice is reported once, and a key that
    // belongs to no listed setting is ignored. Settings reload one at a time, so an observer told
    // about safeAreaSize may still read the old syncFolder when both changed.
    for (Default* setting : everySetting()) {
        const std::string& key = setting->key();
        if (std::find(keys.begin(), keys.end(), key) == keys.end() || !setting->reloadFromStore()) {
            continue;
        }
        // Reloading writes nothing, so the store has no write of its own to report and the change
        // is announced here. This comes after the reload, so observers read the new value.
        store_.reportChange(key);
        outsideObservers_.forEach(
            [&key](const ReportingPreferencesStore::Observer& observer) { observer(key); });
    }
}

// The order here is the order in which outside changes are reported. A new setting has to be added
// to this list, or changes to its stored value from outside are not taken while the program runs.
// lastSyncedConfig and lastWrittenConfig are not listed, so they keep the values they hold in
// memory.
std::vector<Default*> Defaults::everySetting() {
    return {&mainReticleSpec(),
            &farReticleSpec(),
            &safeAreaSize(),
            &reticleDisplayMinDist(),
            &firstRingDist(),
            &outerSafeArea(),
            &iCloudSync(),
            &lastCloudSync(),
            &reticleMouseButton(),
            &reticleFlags(),
            &hideMenuBarIcon(),
            &launchOnLogin(),
            &relaunchOpensMenu(),
            &lastVersion(),
            &reticleFade(),
            &hoverMillis(),
            &background(),
            &relaunchActive(),
            &lastFrontAppCanBeWaypointer(),
            &hapticFeedback(),
            &showTags(),
            &arrowKeysDisplays(),
            &vimKeyShortcuts(),
            &folderLabel(),
            &bookmarkLoadAttempts(),
            &bookmarkRetryDelay(),
            &dropInReticleReplaces(),
            &hideFrontmost(),
            &bringAllWindowsFront(),
            &restToOneTouches(),
            &triggerShortcut(),
            &triggerDownUp(),
            &triggerDistance(),
            &showBadges(),
            &automaticUpdateChecks(),
            &updateFeedURL(),
            &autoRestartOnWake(),
            &restartOnWakeDelay(),
            &helperRelaunch(),
            &syncFolder()};
}

}  // namespace waypointer
