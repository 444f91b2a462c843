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

ReticleSpecModel::ReticleSpecModel(Defaults& defaults, const Conventions& conventions, Log& log)
    : defaults_(defaults), conventions_(conventions), log_(log) {
    reloadMainSpec();
    reloadFarSpec();
}

OptionalAction ReticleSpecModel::displayedAction(Directional at, bool far) const {
    if (far) {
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
    const auto stored = storedSet(defaults_.mainReticleSpec());
    mainSpec_ = stored ? *stored : builtInMainSpec();
}

void ReticleSpecModel::reloadFarSpec() {
    const auto stored = storedSet(defaults_.farReticleSpec());
    farSpec_ = stored ? *stored : ReticleSpec{farSpecId};
    anyFarSpecConfigured_ = !farSpec_.outerActions().empty();
}

// Decoded from the text rather than taken as the typed value, to learn which cells were left
// out: the next save of the set drops them, so the log is where they can still be found.
std::optional<ReticleSpec> ReticleSpecModel::storedSet(
    const JSONDefault<ReticleSpec>& setting) const {
    const auto& text = setting.value();
    if (!text) {
        return std::nullopt;
    }
    std::vector<Directional> skipped;
    auto set = ReticleSpec::fromJsonText(*text, &skipped);
    if (set && !skipped.empty()) {
        std::string cells;
        for (Directional d : skipped) {
            cells += (cells.empty() ? "" : ", ") + std::string(nameOf(d));
        }
        log_.write(LogLevel::error, "com-quillbyte-Waypointer the stored cell set " +
                                        setting.key() + " has malformed cells (" + cells +
                                        "), left out; its other cells are used: " + *text);
    }
    return set;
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
        if (!bundleId.empty()) {
            spec.setAction(directional, Action{bundleId, ActionType::app});
        }
    }
    return spec;
}

}  // namespace waypointer
