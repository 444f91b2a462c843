#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.hpp"
#include "model/AppUpdate.hpp"
#include "platform/Event.hpp"
#include "platform/PreferencesView.hpp"
#include "preferences/AppButton.hpp"
#include "shell/WindowController.hpp"

namespace waypointer {

class CarbonKeyboardShortcuts;
class DesktopSummonAction;
class Defaults;
class HotKeys;
class PreferencesShell;
class ReticleSpecModel;

// The preferences window's content. Every control writes its setting the moment the user
// changes it, and the running program follows at once: through the setting itself, which the
// other parts read when they need it, or through the notification or call that tells them.
class ViewController : public WindowController::Content, public PreferencesViewDelegate {
public:
    // The modifier checkboxes, each named by its modifier flag.
    static constexpr std::array<std::uint64_t, 5> modifierFlags = {
        ModifierFlag::command, ModifierFlag::option, ModifierFlag::control, ModifierFlag::shift,
        ModifierFlag::function};
    // What the hover checkbox stores when checked, in milliseconds.
    static constexpr std::int64_t hoverMillisWhenChecked = 800;
    // Far position buttons keep their chosen files' bookmarks under their tag plus this.
    static constexpr int farIdentifierOffset = 10;

    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        InstalledApps& installedApps;
        HotKeys& hotKeys;
        CarbonKeyboardShortcuts& hotKeyRegistry;
        PreferencesShell& shell;
        AppButton::Services buttons;
        // The desktop's summoning action, where there is one.
        const DesktopSummonAction* summonAction = nullptr;
    };

    // Loads every control from the settings.
    ViewController(Services services, PreferencesView& view);
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The eight buttons of the near (main) set, in the order tl, t, tr, l, r, bl, b, br, and
    // those of the far set.
    const std::vector<std::unique_ptr<AppButton>>& appButtons() const { return appButtons_; }
    const std::vector<std::unique_ptr<AppButton>>& farButtons() const { return farButtons_; }

    void modifierChanged(std::uint64_t flag, bool checked) override;
    void selectGesture(std::int64_t tag) override;
    void sliderChanged(DistanceSlider slider, double value) override;
    void checkboxToggled(BehaviourCheckbox checkbox, bool checked) override;
    void changeTabs(int index) override;
    void showAppList() override;
    void showInfo(InfoButton button) override;

    // A reticle drop changed a cell: the button of that cell shows it.
    void showUpdatedApp(const AppUpdate& update);
    void reloadGestureSelection();
    // Only the function key keeps the arrow keys from summoning, so their checkbox follows it;
    // the keys themselves are registered again for the new modifier set.
    void updateArrowKeysAvailability();

private:
    void loadModifierCheckboxes();
    void loadPositionButtons();
    void loadButtons(std::vector<std::unique_ptr<AppButton>>& buttons, bool far);
    void loadSliders();
    void loadCheckboxes();
    void observeNotifications();
    void showHotKeyProblem();
    static std::string summonActionState(const DesktopSummonAction& action);
    std::string hotKeyProblem() const;
    std::uint64_t reticleFlags() const;
    void setCell(bool far, int tag, const OptionalAction& action);

    const Services services_;
    PreferencesView& view_;
    std::vector<std::unique_ptr<AppButton>> appButtons_;
    std::vector<std::unique_ptr<AppButton>> farButtons_;
    std::vector<Subscription> observers_;
};

}  // namespace waypointer
