/*
 * Edits settings in the fake store as another program would and checks, key by key, what follows
 * from it. One test walks a table on a single shared context: an observer records the
 * notifications posted, and the fake shell records the calls made on it. Effects therefore build
 * up in the model from case to case, while the two recordings start empty each time. The far cell
 * set is checked at the end, after the loop has stored it.
 */
#include "shell/OutsideSettingChanges.hpp"

#include <gtest/gtest.h>

#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"
#include "support/ContextFixture.hpp"
#include "testing/FakePreferencesShell.hpp"

namespace waypointer {
namespace {

using nlohmann::json;

class OutsideSettingChangesTest : public testing::ContextFixture {};

// A setting edited outside the program has the effect of the same change in the preferences
// window: the same notifications, the same calls of the shell.
TEST_F(OutsideSettingChangesTest, AnEditOutsideActsAsTheSameChangeInTheWindow) {
    struct Case {
        const char* key;
        json value;
        std::vector<std::string> notifications;
        std::vector<std::string> shellCalls;
    };
    const Case cases[] = {
        {"background", 1, {Notifications::backgroundUpdated}, {}},
        {"showBadges", 1, {Notifications::showBadgesToggled}, {}},
        {"arrowKeysDisplays", 1, {Notifications::arrowDisplaysToggled}, {}},
        {"restToOneTouches", 2, {Notifications::gestureSelected}, {}},
        {"hideMenuBarIcon", true, {}, {"installStatusItem"}},
        {"autoRestartOnWake", 1, {}, {"updateWakeRegistration"}},
        {"launchOnLogin", true, {}, {"launchOnLogin on"}},
        {"farReticleSpec",
         json{{"id", 1}, {"t", appCell("org.example.Far")}}.dump(),
         {Notifications::appsUpdated},
         {}},
        {"hoverMillis", 800, {}, {}},
    };
    AppContext& app = context();
    testing::FakePreferencesShell shell;
    // Nothing calls this object by name; the edits below are expected to take effect because it
    // exists. It is given the shell by name, so the shell is declared first and outlives it.
    const OutsideSettingChanges changes(
        {app.defaults(), app.reticleSpecModel(), app.notifications(), app.hotKeys(), shell});
    std::vector<std::string> posted;
    std::vector<Subscription> observers;
    for (const std::string& name :
         {Notifications::backgroundUpdated, Notifications::showBadgesToggled,
          Notifications::arrowDisplaysToggled, Notifications::gestureSelected,
          Notifications::appsUpdated}) {
        // The name is captured by value because the list the loop runs over is gone once the loop
        // ends, while the observers run later.
        observers.push_back(app.notifications().addObserver(
            name, [&posted, name](const Notification&) { posted.push_back(name); }));
    }
    // Every setting in use, as in the running program.
    fakes.store.changeOutside("unknownKey", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        posted.clear();
        shell.calls.clear();

        // No queue is run between the edit and the checks, so the effects have to arrive within
        // this call.
        fakes.store.changeOutside(c.key, c.value);

        EXPECT_EQ(posted, c.notifications);
        EXPECT_EQ(shell.calls, c.shellCalls);
    }
    // The stored text holds a cell of type 0 at "t", which the model has to have read again as an
    // application action.
    EXPECT_EQ(app.reticleSpecModel().farSpec().actionAt(Directional::t),
              (Action{"org.example.Far", ActionType::app}));
    EXPECT_TRUE(app.reticleSpecModel().anyFarSpecConfigured());
}

}  // namespace
}  // namespace waypointer
