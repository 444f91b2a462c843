#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Directional.hpp"
#include "platform/AppButtonView.hpp"

namespace waypointer {

// The four distances of the preferences window, in points.
enum class DistanceSlider { safeArea, minDist, far, outerSafeArea };

// The behaviour checkboxes of the preferences window.
enum class BehaviourCheckbox {
    launchOnLogin,
    hideMenuBarIcon,
    showBackground,
    hover,
    arrowKeys,
    launchActiveApps,
    hideFrontmost,
    bringWindowsFront,
    showBadges
};

// The info buttons, each explaining the control beside it.
enum class InfoButton { appList, launchActiveApps, arrowKeys, gesture };

// What the user does in the preferences window.
class PreferencesViewDelegate {
public:
    virtual ~PreferencesViewDelegate() = default;

    // A modifier checkbox, named by its modifier flag.
    virtual void modifierChanged(std::uint64_t flag, bool checked) = 0;
    // The gesture menu's item, named by its tag: the number of resting fingers, 0 for none.
    virtual void selectGesture(std::int64_t tag) = 0;
    virtual void sliderChanged(DistanceSlider slider, double value) = 0;
    virtual void checkboxToggled(BehaviourCheckbox checkbox, bool checked) = 0;
    // Tab 0 is the near set, 1 the far set.
    virtual void changeTabs(int index) = 0;
    virtual void showAppList() = 0;
    virtual void showInfo(InfoButton button) = 0;
};

// The preferences window's content: the position buttons of the near and far sets, the
// summoning modifier keys, the gesture menu, the distance sliders and the behaviour checkboxes.
class PreferencesView {
public:
    virtual ~PreferencesView() = default;

    virtual void setDelegate(PreferencesViewDelegate* delegate) = 0;
    // The position button of an outer cell of the near or the far set.
    virtual AppButtonView& appButton(Directional d, bool far) = 0;

    virtual void setModifierChecked(std::uint64_t flag, bool checked) = 0;
    // Selects the gesture item with this tag; none when there is no such item.
    virtual void selectGestureItem(std::int64_t tag) = 0;
    virtual void setGestureInfoVisible(bool visible) = 0;
    virtual void setSliderValue(DistanceSlider slider, std::int64_t value) = 0;
    virtual void setCheckboxChecked(BehaviourCheckbox checkbox, bool checked) = 0;
    virtual void setArrowKeysEnabled(bool enabled) = 0;
    virtual void selectTab(int index) = 0;
    // The controls shown only with the far tab, and those shown only with the near tab.
    virtual void setFarControlsVisible(bool visible) = 0;
    virtual void setNearControlsVisible(bool visible) = 0;
    // Why hot keys of the program do not work, next to the modifier checkboxes; an empty text
    // shows nothing.
    virtual void showHotKeyProblem(const std::string& text) = 0;

    // A transient popover with the text beside the info button, on its right-hand side.
    virtual void showMessage(InfoButton button, const std::string& text) = 0;
    // The same with a checkbox below the text, in the given state; `toggled` is told each new
    // state.
    virtual void showCheckboxMessage(InfoButton button, const std::string& text,
                                     const std::string& checkboxTitle, bool checked,
                                     std::function<void(bool)> toggled) = 0;
};

}  // namespace waypointer
