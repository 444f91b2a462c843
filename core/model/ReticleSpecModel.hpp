#pragma once

#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "model/ReticleSpec.hpp"
#include "platform/Conventions.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// The two cell sets the user configures: the main set, shown when the reticle opens, and the
// far set, shown beyond the first ring. The sets are read from their settings once; after
// that memory is the truth and every outer cell change is saved at once.
class ReticleSpecModel {
public:
    ReticleSpecModel(Defaults& defaults, const Conventions& conventions);

    const ReticleSpec& mainSpec() const { return mainSpec_; }
    const ReticleSpec& farSpec() const { return farSpec_; }
    // Whether the far set has an Action in an outer cell; the centre does not count.
    bool anyFarSpecConfigured() const { return anyFarSpecConfigured_; }
    // The Action a cell shows and performs: while the far ring is shown the far set's, or the
    // main set's where the far set has none; otherwise the main set's.
    OptionalAction displayedAction(Directional at, bool far) const;

    // The centre cell is transient (filled during a hover): it is never saved, neither when
    // it changes nor along with the main set when an outer cell changes.
    void setMainAction(const OptionalAction& action, Directional at);
    void setFarAction(const OptionalAction& action, Directional at);

    // Whether an outer cell of either set holds a lastApp Action.
    bool hasLastAppAction() const;

    // Reads the main set again from its setting, after a configuration import or an edit
    // outside the program changed it.
    void reloadMainSpec();
    // Reads the far set again from its setting, after an edit outside the program changed it.
    void reloadFarSpec();

private:
    ReticleSpec builtInMainSpec() const;

    Defaults& defaults_;
    const Conventions& conventions_;
    ReticleSpec mainSpec_;
    ReticleSpec farSpec_;
    bool anyFarSpecConfigured_ = false;
};

}  // namespace waypointer
