#pragma once

#include <array>
#include <map>

#include "platform/PreferencesView.hpp"
#include "platform/PreferencesWindow.hpp"
#include "shell/QtShellWindow.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace waypointer::linux_platform {

class DistanceControl;
class MessageCheckboxPopover;
class MessagePopover;
class QtAppButton;

// The preferences window: a Near and a Far tab, each with eight position buttons laid out as
// the reticle's outer cells; the summoning modifier keys and the touchpad gesture; the four
// distances; the behaviour checkboxes; info buttons with their popovers. Every control can
// be reached with the keyboard and has an accessible name. Controls report each change of
// state, not clicks: assistive technology toggles a checkbox or picks a menu item without a
// click. What the controller shows is set with the signals blocked, so it is not reported back.
class QtPreferencesWindow : public QtShellWindow<PreferencesWindow>, public PreferencesView {
public:
    QtPreferencesWindow();
    ~QtPreferencesWindow() override;

    PreferencesView& view() override { return *this; }

    using QtShellWindow<PreferencesWindow>::setDelegate;
    void setDelegate(PreferencesViewDelegate* delegate) override { delegate_ = delegate; }
    AppButtonView& appButton(Directional d, bool far) override;
    void setModifierChecked(std::uint64_t flag, bool checked) override;
    void selectGestureItem(std::int64_t tag) override;
    void setGestureInfoVisible(bool visible) override;
    void setSliderValue(DistanceSlider slider, std::int64_t value) override;
    void setCheckboxChecked(BehaviourCheckbox checkbox, bool checked) override;
    void setArrowKeysEnabled(bool enabled) override;
    void selectTab(int index) override;
    void setFarControlsVisible(bool visible) override;
    void setNearControlsVisible(bool visible) override;
    void showHotKeyProblem(const std::string& text) override;
    void showMessage(InfoButton button, const std::string& text) override;
    void showCheckboxMessage(InfoButton button, const std::string& text,
                             const std::string& checkboxTitle, bool checked,
                             std::function<void(bool)> toggled) override;

private:
    QWidget* buildPositions(bool far);
    QWidget* buildDistances(const std::array<DistanceSlider, 2>& sliders);
    QWidget* buildAppListRow();
    QWidget* buildSummoning();
    QWidget* buildBehaviour();
    QWidget* withInfo(QWidget* control, InfoButton button);

    PreferencesViewDelegate* delegate_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QtAppButton*, 9> nearButtons_{};
    std::array<QtAppButton*, 9> farButtons_{};
    std::map<std::uint64_t, QCheckBox*> modifiers_;
    std::map<DistanceSlider, DistanceControl*> distances_;
    std::map<BehaviourCheckbox, QCheckBox*> checkboxes_;
    std::map<InfoButton, QToolButton*> infoButtons_;
    QComboBox* gesture_ = nullptr;
    QStackedWidget* distanceStack_ = nullptr;
    QWidget* nearControls_ = nullptr;
    QWidget* farControls_ = nullptr;
    QWidget* hotKeyProblem_ = nullptr;
    QLabel* hotKeyProblemText_ = nullptr;
    MessagePopover* messagePopover_ = nullptr;
    MessageCheckboxPopover* checkboxPopover_ = nullptr;
};

}  // namespace waypointer::linux_platform
