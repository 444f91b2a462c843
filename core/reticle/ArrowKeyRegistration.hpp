#pragma once

#include "hotkeys/HotKeys.hpp"

namespace waypointer {

class Defaults;

// When the four navigation keys are taken from the other applications. With the arrow-key
// option on they stay registered for good and summon the panel; otherwise they are registered
// only while the panel shows, to steer it.
class ArrowKeyRegistration {
public:
    using Callback = HotKeys::DirectionCallback;

    // `summon` answers the keys registered for good, `steer` those of a shown panel.
    ArrowKeyRegistration(HotKeys& hotKeys, Defaults& defaults, Callback summon, Callback steer);

    // Registers the keys for good when the option is on.
    void start();
    // The option changed: switched off, the keys go; switched on, they are registered for good.
    void optionChanged();
    void panelWillAppear();
    void panelWillClose();

private:
    bool keptForGood() const;
    void registerForGood();

    HotKeys& hotKeys_;
    Defaults& defaults_;
    Callback summon_;
    Callback steer_;
};

}  // namespace waypointer
