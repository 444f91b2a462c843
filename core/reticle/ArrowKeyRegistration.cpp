#include "reticle/ArrowKeyRegistration.hpp"

#include <utility>

#include "hotkeys/ModifierEncoding.hpp"
#include "platform/Event.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

ArrowKeyRegistration::ArrowKeyRegistration(HotKeys& hotKeys, Defaults& defaults, Callback summon,
                                           Callback steer)
    : hotKeys_(hotKeys),
      defaults_(defaults),
      summon_(std::move(summon)),
      steer_(std::move(steer)) {}

bool ArrowKeyRegistration::keptForGood() const {
    return defaults_.arrowKeysDisplays().isUserEnabled();
}

void ArrowKeyRegistration::start() {
    if (keptForGood()) {
        registerForGood();
    }
}

// Not when the trigger itself uses the function key (the arrow keys carry it on some
// keyboards), nor when it has no modifier the keys could go with: bare arrow keys taken from
// every application would summon a panel that only a modifier press ends.
void ArrowKeyRegistration::registerForGood() {
    const auto flags = static_cast<std::uint64_t>(defaults_.reticleFlags().value());
    if ((flags & ModifierFlag::function) || carbonModifiers(flags) == 0) {
        return;
    }
    hotKeys_.registerDirectionKeys(summon_);
}

void ArrowKeyRegistration::optionChanged() {
    auto& option = defaults_.arrowKeysDisplays();
    if (option.isUserDisabled()) {
        hotKeys_.unregisterDirectionKeys();
    } else if (option.isUserEnabled()) {
        registerForGood();
    }
}

void ArrowKeyRegistration::panelWillAppear() {
    if (!keptForGood()) {
        hotKeys_.registerDirectionKeys(steer_);
    }
}

// The navigation keys belong to the other applications again once the panel goes.
void ArrowKeyRegistration::panelWillClose() {
    if (!keptForGood()) {
        hotKeys_.unregisterDirectionKeys();
    }
}

}  // namespace waypointer
