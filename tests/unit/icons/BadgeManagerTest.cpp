/*
 * Follows badges from labels in a fake dock tree, through the badge manager's map of strings, to
 * the text drawn on the panel's cells. The manager registers the apps placed in the cells, takes
 * in their labels when the tree reports a change, and tells its delegate when a string differs.
 * Changes to the cells or to the badge switch reach it through notifications, so the tests change
 * the model or setting first and post afterwards. The last test holds back the accessibility
 * permission that reading depends on.
 */
#include "icons/BadgeManager.hpp"

#include <gtest/gtest.h>

#include "icons/BadgeManagerDelegate.hpp"
#include "icons/BadgeMonitorService.hpp"
#include "icons/ImageManager.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"
#include "testing/RecordingCanvas.hpp"

namespace waypointer {
namespace {

using D = Directional;

class CountingDelegate : public BadgeManagerDelegate {
public:
    void badgesUpdated() override { ++updates; }
    int updates = 0;
};

class BadgeManagerTest : public testing::ContextFixture {
protected:
    // Writes the setting only. Set before the image manager is first asked for, it needs nothing
    // more; later changes take effect through showBadgesToggled or applyBadgeSetting.
    void setBadges(bool on) { context().defaults().showBadges().setBool(on); }
    // Null while badges are off, so tests check it or switch badges on before using it.
    BadgeManager* badges() { return context().imageManager().badgeManager(); }

    // The texts drawn on a cell of the panel: its badge, if any.
    std::vector<std::string> textsOn(D d) {
        std::vector<std::string> texts;
        // The image is replayed on a recording canvas to collect its text. A cell without an image
        // and one without a badge both give an empty list.
        if (const auto& image = fakes.view.cell(d).image) {
            testing::RecordingCanvas canvas;
            image->draw(canvas, {{0, 0}, {70, 70}});
            for (const auto& call : canvas.callsOf("drawText")) {
                texts.push_back(call.text);
            }
        }
        return texts;
    }

    static Action app(const std::string& id) { return {id, ActionType::app}; }
};

TEST_F(BadgeManagerTest, EachPlacedAppIsReadOnceAndItsDelegateHearsOnlyOfChanges) {
    install("mail");
    install("chat");
    seedCells("mainReticleSpec", {{"id", 0},
                                  {"t", appCell("mail")},
                                  {"l", {{"stringValue", "/w/Photos"}, {"type", 1}}},
                                  {"r", {{"stringValue", ""}, {"type", 2}}},
                                  {"b", appCell("not-installed")}});
    seedCells("farReticleSpec", {{"id", 1}, {"t", appCell("mail")}, {"b", appCell("chat")}});
    const auto mail = fakes.dockTree.add("mail", "3");
    fakes.dockTree.add("chat", "1");
    fakes.dockTree.add("not-installed", "2");
    fakes.dockTree.add("/w/Photos", "4");
    setBadges(true);

    // Only installed apps placed in a cell are kept. The folder and the app that is not installed
    // have labels in the tree too, but get no entry, and mail has one entry although it is placed
    // in both reticles.
    EXPECT_EQ(badges()->badgeStrings,
              (std::unordered_map<Action, std::string>{{app("mail"), "3"}, {app("chat"), "1"}}));
    CountingDelegate delegate;
    badges()->setDelegate(&delegate);

    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(delegate.updates, 0) << "the same badge read again";

    fakes.dockTree.setLabel(mail, "12");
    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(delegate.updates, 1);
    EXPECT_EQ(badges()->badgeStrings.at(app("mail")), "12");

    // Losing the label erases the entry instead of storing empty text, and counts as a change for
    // the delegate.
    fakes.dockTree.setLabel(mail, std::nullopt);
    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(delegate.updates, 2);
    EXPECT_EQ(badges()->badgeStrings.count(app("mail")), 0u);
    // The delegate is a local of this test while the manager belongs to the fixture's context, so
    // it is detached before it goes out of scope.
    badges()->setDelegate(nullptr);
}

TEST_F(BadgeManagerTest, TheCellsFollowTheBadgesAndTheSwitch) {
    install("mail");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("mail")}});
    const auto mail = fakes.dockTree.add("mail", "3");
    setBadges(true);
    // Making the panel draws its cells and makes it the manager's delegate, which is how later
    // label changes reach the screen.
    auto reticle = context().makeReticleManager();
    EXPECT_EQ(textsOn(D::t), std::vector<std::string>{"3"});

    fakes.dockTree.setLabel(mail, "120");
    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(textsOn(D::t), std::vector<std::string>{"120"}) << "redrawn on the change";

    setBadges(false);
    // Handling the post drops the manager, stops the monitor with its tree observers and redraws
    // the cells without badges.
    context().notifications().post(Notifications::showBadgesToggled);
    EXPECT_EQ(badges(), nullptr);
    EXPECT_FALSE(context().badgeMonitor().isMonitoring());
    EXPECT_EQ(fakes.dockTree.observerCount(), 0u);
    EXPECT_TRUE(textsOn(D::t).empty());

    setBadges(true);
    context().notifications().post(Notifications::showBadgesToggled);
    // The label was still 120 in the tree, so the new manager reads it afresh on being made.
    EXPECT_EQ(textsOn(D::t), std::vector<std::string>{"120"});
    fakes.dockTree.setLabel(mail, "5");
    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(textsOn(D::t), std::vector<std::string>{"5"}) << "the new manager redraws too";

    // A panel that goes before the manager is no longer its delegate.
    reticle.reset();
    EXPECT_EQ(badges()->delegate(), nullptr);
}

TEST_F(BadgeManagerTest, ChangedCellsAreRegisteredAgain) {
    install("mail");
    install("chat");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("mail")}});
    const auto mail = fakes.dockTree.add("mail", "3");
    fakes.dockTree.add("chat", "1");
    setBadges(true);
    ASSERT_NE(badges(), nullptr);

    context().reticleSpecModel().setMainAction(app("chat"), D::t);
    // Changing the model alone does not register anything; the manager goes through the cells
    // again on this notification.
    context().notifications().post(Notifications::appsUpdated);
    EXPECT_EQ(badges()->badgeStrings.at(app("chat")), "1");

    // The app no longer placed is read no more; its last badge stays until it is placed again.
    fakes.dockTree.setLabel(mail, "4");
    fakes.dockTree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(badges()->badgeStrings.at(app("mail")), "3");
    context().reticleSpecModel().setMainAction(app("mail"), D::b);
    context().notifications().post(Notifications::appsUpdated);
    // Registering mail again reads its label at once, so the 4 set while it was not placed arrives
    // without a further tree change.
    EXPECT_EQ(badges()->badgeStrings.at(app("mail")), "4");
}

TEST_F(BadgeManagerTest, AppsAreReadOnlyOnceThePermissionIsGranted) {
    install("mail");
    seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("mail")}});
    fakes.dockTree.add("mail", "3");
    testing::FakeAccessCheck access;
    // Put in place before badges are switched on, so that the manager finds the permission missing
    // when it is made.
    fakes.badgeAccess = &access;
    setBadges(true);
    ASSERT_NE(badges(), nullptr);

    ASSERT_EQ(fakes.permissionWindows.made.size(), 1u);
    EXPECT_EQ(fakes.permissionWindows.made[0]->request.message,
              "Accessibility permissions are necessary in order to show notification badges on "
              "apps.");
    EXPECT_TRUE(badges()->isWaitingForAccess());
    EXPECT_TRUE(badges()->badgeStrings.empty());
    EXPECT_EQ(fakes.dockTree.observerCount(), 0u);
    access.granted = true;
    // The grant is noticed by polling: after one interval the window closes, the tree is observed
    // and the labels are read.
    fakes.queue.advance(AccessibilityAuth::pollInterval);
    EXPECT_FALSE(badges()->isWaitingForAccess());
    EXPECT_EQ(fakes.permissionWindows.openCount(), 0u);
    EXPECT_EQ(badges()->badgeStrings.at(app("mail")), "3");

    // A manager dropped while it waits leaves the grant without effect.
    setBadges(false);
    context().imageManager().applyBadgeSetting();
    // Access is withdrawn before badges go on again, so the next manager has to wait and can be
    // dropped while it does.
    access.granted = false;
    setBadges(true);
    context().imageManager().applyBadgeSetting();
    setBadges(false);
    context().imageManager().applyBadgeSetting();
    access.granted = true;
    fakes.queue.advance(1);
    // No observers on the tree shows that the late grant started no reading.
    EXPECT_EQ(fakes.dockTree.observerCount(), 0u);
    EXPECT_EQ(fakes.permissionWindows.openCount(), 0u);
}

}  // namespace
}  // namespace waypointer
