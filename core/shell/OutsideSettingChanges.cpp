#include "shell/OutsideSettingChanges.hpp"

#include "hotkeys/HotKeys.hpp"
#include "model/ReticleSpecModel.hpp"
#include "preferences/PreferencesShell.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

struct Step {
    Default& (*setting)(Defaults&);
    void (*apply)(OutsideSettingChanges::Services&);
};

void post(OutsideSettingChanges::Services& services, const std::string& name) {
    services.notifications.post(name);
}

// What the preferences window does after changing each setting.
const Step steps[] = {
    {[](Defaults& d) -> Default& { return d.mainReticleSpec(); },
     [](OutsideSettingChanges::Services& s) {
         s.model.reloadMainSpec();
         post(s, Notifications::appsUpdated);
     }},
    {[](Defaults& d) -> Default& { return d.farReticleSpec(); },
     [](OutsideSettingChanges::Services& s) {
         s.model.reloadFarSpec();
         post(s, Notifications::appsUpdated);
     }},
    {[](Defaults& d) -> Default& { return d.background(); },
     [](OutsideSettingChanges::Services& s) { post(s, Notifications::backgroundUpdated); }},
    {[](Defaults& d) -> Default& { return d.showBadges(); },
     [](OutsideSettingChanges::Services& s) { post(s, Notifications::showBadgesToggled); }},
    {[](Defaults& d) -> Default& { return d.arrowKeysDisplays(); },
     [](OutsideSettingChanges::Services& s) { post(s, Notifications::arrowDisplaysToggled); }},
    // The navigation keys held for good go with the modifier keys.
    {[](Defaults& d) -> Default& { return d.reticleFlags(); },
     [](OutsideSettingChanges::Services& s) {
         if (s.defaults.arrowKeysDisplays().isUserEnabled()) {
             s.hotKeys.unregisterDirectionKeys();
             post(s, Notifications::arrowDisplaysToggled);
         }
     }},
    {[](Defaults& d) -> Default& { return d.restToOneTouches(); },
     [](OutsideSettingChanges::Services& s) { post(s, Notifications::gestureSelected); }},
    {[](Defaults& d) -> Default& { return d.hideMenuBarIcon(); },
     [](OutsideSettingChanges::Services& s) { s.shell.installStatusItem(); }},
    {[](Defaults& d) -> Default& { return d.autoRestartOnWake(); },
     [](OutsideSettingChanges::Services& s) { s.shell.updateWakeRegistration(); }},
    {[](Defaults& d) -> Default& { return d.launchOnLogin(); },
     [](OutsideSettingChanges::Services& s) {
         s.shell.setLaunchOnLogin(s.defaults.launchOnLogin().value());
     }},
};

}  // namespace

OutsideSettingChanges::OutsideSettingChanges(Services services)
    : services_(services),
      observer_(services_.defaults.addOutsideChangeObserver(
          [this](const std::string& key) { apply(key); })) {}

void OutsideSettingChanges::apply(const std::string& key) {
    for (const Step& step : steps) {
        if (step.setting(services_.defaults).key() == key) {
            step.apply(services_);
        }
    }
}

}  // namespace waypointer
