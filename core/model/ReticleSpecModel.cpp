#include "model/ReticleSpecModel.hpp"

#include <utility>

namespace waypointer {

namespace {

constexpr std::int64_t mainSpecId = 0;
constexpr std::int64_t farSpecId = 1;

bool isLastApp(const OptionalAction& action) {
    return action && action->type == ActionType::lastApp;
}

}  // namespace

ReticleSpecModel::ReticleSpecModel(Defaults& defaults, const Conventions& conventions)
    : defaults_(defaults), conventions_(conventions) {
    reloadMainSpec();
    reloadFarSpec();
}

OptionalAction ReticleSpecModel::displayedAction(Directional at, bool far) const {
    if (far) {
        // The fallback works cell by cell, so a far set with one Action still shows the main set's
        // in the other cells.
        if (auto action = farSpec_.actionAt(at)) {
            return action;
        }
    }
    return mainSpec_.actionAt(at);
}

// The centre only ever holds the application a hover left behind: saving it would make it a
// cell of the next launch, which a small wiggle then selects instead of cancelling.
void ReticleSpecModel::setMainAction(const OptionalAction& action, Directional at) {
    mainSpec_.setAction(at, action);
    if (at != Directional::c) {
        // The centre is cleared in a copy, so the one in memory stays on show during the hover.
        ReticleSpec saved = mainSpec_;
        saved.setAction(Directional::c, std::nullopt);
        defaults_.mainReticleSpec().setTypedValue(saved);
    }
}

void ReticleSpecModel::setFarAction(const OptionalAction& action, Directional at) {
    farSpec_.setAction(at, action);
    if (at != Directional::c) {
        defaults_.farReticleSpec().setTypedValue(farSpec_);
    }
    // The flag is a cached answer and must be renewed after each change to the far set; emptying
    // its last outer cell turns it off.
    anyFarSpecConfigured_ = !farSpec_.outerActions().empty();
}

bool ReticleSpecModel::hasLastAppAction() const {
    for (Directional d : outerDirectionals) {
        if (isLastApp(mainSpec_.actionAt(d)) || isLastApp(farSpec_.actionAt(d))) {
            return true;
        }
    }
    return false;
}

void ReticleSpecModel::reloadMainSpec() {
    const auto& stored = defaults_.mainReticleSpec().typedValue();
    // The built-in set is not saved here; it reaches the setting with the first outer cell change.
    mainSpec_ = stored ? *stored : builtInMainSpec();
}

void ReticleSpecModel::reloadFarSpec() {
    const auto& stored = defaults_.farReticleSpec().typedValue();
    farSpec_ = stored ? *stored : ReticleSpec{farSpecId};
    anyFarSpecConfigured_ = !farSpec_.outerActions().empty();
}

ReticleSpec ReticleSpecModel::builtInMainSpec() const {
    ReticleSpec spec{mainSpecId};
    const std::pair<Directional, const std::string&> cells[] = {
        {Directional::t, conventions_.fileManagerId},
        {Directional::l, conventions_.messagingAppId},
        {Directional::r, conventions_.mailAppId},
        {Directional::b, conventions_.browserId},
    };
    for (const auto& [directional, bundleId] : cells) {
        // A convention without an identifier leaves its cell empty, so no Action is made that
        // names no application.
        if (!bundleId.empty()) {
            spec.setAction(directional, Action{bundleId, ActionType::app});
        }
    }
    return spec;
}

}  // namespace waypointer
