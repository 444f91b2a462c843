#pragma once

#include "apps/InstalledApp.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"

namespace waypointer {

// A cell taken over by an application dropped on the reticle; the object of the
// appUpdatedInReticle notification.
struct AppUpdate {
    Action action;
    Directional directional = Directional::c;
    // Whether the cell belongs to the far set.
    bool far = false;
    InstalledApp installedApp;

    bool operator==(const AppUpdate&) const = default;
};

}  // namespace waypointer
