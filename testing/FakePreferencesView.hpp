/*
 * Stands in for the preferences window in both directions. Calls from the program overwrite the
 * stored state of a control or add to `messages`, and toggle() and toggleModifier() play the user
 * by changing that state and calling the delegate. A delegate must therefore be set before either
 * of those two is used.
 */
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PreferencesView.hpp"
#include "testing/FakeAppButtonView.hpp"

namespace waypointer::testing {

// Keeps the state each control was last given, as the window would show it.
class FakePreferencesView : public PreferencesView {
public:
    struct Message {
        InfoButton button;
        std::string text;
        // Stays empty for a message shown without a checkbox, which is how a test tells the two
        // kinds apart.
        std::string checkboxTitle{};
        bool checked = false;
    };

    void setDelegate(PreferencesViewDelegate* d) override { delegate = d; }
    AppButtonView& appButton(Directional d, bool far) override { return button(d, far); }
    void setModifierChecked(std::uint64_t flag, bool checked) override {
        modifiers[flag] = checked;
    }
    void selectGestureItem(std::int64_t tag) override { gestureItem = tag; }
    void setGestureInfoVisible(bool visible) override { gestureInfoVisible = visible; }
    void setSliderValue(DistanceSlider slider, std::int64_t value) override {
        sliders[slider] = value;
    }
    void setCheckboxChecked(BehaviourCheckbox checkbox, bool checked) override {
        checkboxes[checkbox] = checked;
    }
    void setArrowKeysEnabled(bool enabled) override { arrowKeysEnabled = enabled; }
    void selectTab(int index) override { tab = index; }
    void setFarControlsVisible(bool visible) override { farControlsVisible = visible; }
    void setNearControlsVisible(bool visible) override { nearControlsVisible = visible; }
    void showHotKeyProblem(const std::string& text) override { hotKeyProblem = text; }
    void showMessage(InfoButton button, const std::string& text) override {
        messages.push_back({button, text});
    }
    void showCheckboxMessage(InfoButton button, const std::string& text,
                             const std::string& checkboxTitle, bool checked,
                             std::function<void(bool)> toggled) override {
        messages.push_back({button, text, checkboxTitle, checked});
        // Kept so that a test can tick the message's checkbox by calling it. The latest checkbox
        // message wins, and a plain showMessage() leaves the earlier callback in place.
        checkboxToggled = std::move(toggled);
    }

    FakeAppButtonView& button(Directional d, bool far) {
        // Near and far buttons are separate sets, so the same direction gives two different
        // buttons. The index must lie in 0 to 8, as the array access is not checked.
        return (far ? farButtons : nearButtons)[indexOf(d)];
    }
    // Ticks or clears the checkbox as the user would: the control changes, then tells.
    void toggle(BehaviourCheckbox checkbox, bool checked) {
        checkboxes[checkbox] = checked;
        delegate->checkboxToggled(checkbox, checked);
    }
    void toggleModifier(std::uint64_t flag, bool checked) {
        // Stored before the delegate hears of it, so if the delegate sets the box back during the
        // call, its value is the one that remains.
        modifiers[flag] = checked;
        delegate->modifierChanged(flag, checked);
    }

    PreferencesViewDelegate* delegate = nullptr;
    std::array<FakeAppButtonView, 9> nearButtons;
    std::array<FakeAppButtonView, 9> farButtons;
    std::map<std::uint64_t, bool> modifiers;
    // Empty until the program first selects an item, so a test can tell "never set" from a tag of
    // 0. The other optionals here work the same way, and the maps have no entry for a control not
    // yet set.
    std::optional<std::int64_t> gestureItem;
    std::optional<bool> gestureInfoVisible;
    std::map<DistanceSlider, std::int64_t> sliders;
    std::map<BehaviourCheckbox, bool> checkboxes;
    // Enabled as the window starts.
    bool arrowKeysEnabled = true;
    std::optional<int> tab;
    std::optional<bool> farControlsVisible;
    std::optional<bool> nearControlsVisible;
    std::string hotKeyProblem;
    std::vector<Message> messages;
    std::function<void(bool)> checkboxToggled;
};

}  // namespace waypointer::testing
