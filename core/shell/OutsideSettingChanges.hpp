#pragma once

#include "foundation/NotificationCenter.hpp"
#include "foundation/Subscription.hpp"

namespace waypointer {

class Defaults;
class HotKeys;
class PreferencesShell;
class ReticleSpecModel;

// Carries out a setting changed outside the program (the user editing the preferences file
// while it runs) as the preferences window carries out its own changes: the cells read again,
// the same notifications posted, the same calls of the shell. Settings without such a step
// are read where they are used and need none.
class OutsideSettingChanges {
public:
    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        HotKeys& hotKeys;
        PreferencesShell& shell;
    };

    explicit OutsideSettingChanges(Services services);

private:
    void apply(const std::string& key);

    Services services_;
    Subscription observer_;
};

}  // namespace waypointer
