/*
 * Checks how arrow keys choose a cell, first as a plain table of steps and then through a reticle
 * manager with fake hot keys. A key press arrives at the manager, which works out the next cell
 * and ring and highlights or launches accordingly. The remaining tests are about how long the keys
 * stay registered: while the reticle is shown, or permanently when the setting and the modifiers
 * allow it.
 */
#include "reticle/ArrowKeySteering.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "support/ContextFixture.hpp"

namespace waypointer {
namespace {

using D = Directional;
using testing::ContextFixture;

TEST(ArrowKeyStep, FollowsBothRingTables) {
    struct Case {
        std::optional<D> from;
        bool far;
        D key;
        ArrowKeyStep expected;
    };
    // A step yields the next cell and whether it is on the far ring. Pressing outwards keeps the
    // cell and changes ring, as from near tl with t. Pressing inwards goes from far t to near t,
    // and from near t to no cell. Other keys move along the ring, as from near bl with r to b.
    const Case cases[] = {
        {std::nullopt, false, D::t, {D::t, false}}, {D::c, true, D::l, {D::l, true}},
        {D::tl, false, D::t, {D::tl, true}},        {D::t, false, D::b, {std::nullopt, false}},
        {D::l, false, D::r, {std::nullopt, false}}, {D::br, false, D::b, {D::br, true}},
        {D::bl, false, D::r, {D::b, false}},        {D::t, true, D::b, {D::t, false}},
        {D::r, true, D::l, {D::r, false}},          {D::b, true, D::t, {D::b, false}},
        {D::tr, true, D::b, {D::r, true}},          {D::l, true, D::r, {D::l, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrowKeyStep(c.from, c.far, c.key), c.expected)
            << (c.from ? nameOf(*c.from) : "none") << (c.far ? " far " : " near ") << nameOf(c.key);
    }
}

class ArrowKeysTest : public ContextFixture {
protected:
    // Only t and r hold an action and no far set is seeded; the tests below rely on both gaps.
    void SetUp() override {
        install("top");
        install("right");
        seedCells("mainReticleSpec", {{"id", 0}, {"t", appCell("top")}, {"r", appCell("right")}});
        fakes.store.seed("reticleFlags", 0x180000);
    }

    // Made on first use, so a test can seed more settings before it. Where the result is ignored,
    // the call is there to create the manager, which registers permanent keys.
    ReticleManager& manager() {
        if (!manager_) {
            manager_ = context().makeReticleManager();
        }
        return *manager_;
    }

    std::unique_ptr<ReticleManager> manager_;
};

TEST_F(ArrowKeysTest, KeysSteerWhileShownAndAreReleasedWhenThePanelCloses) {
    manager().showReticle(0);
    EXPECT_TRUE(fakes.hotKeys.isRegistered(126, 0x900));

    fakes.hotKeys.press(126, 0x900);  // up
    EXPECT_EQ(manager().directional(), D::t);
    fakes.hotKeys.press(125, 0x900);  // down from t: back to none
    EXPECT_EQ(manager().directional(), std::nullopt);
    fakes.hotKeys.press(123, 0x900);  // left: the main set has no Action there
    EXPECT_EQ(manager().directional(), std::nullopt);
    fakes.hotKeys.press(124, 0x900);
    EXPECT_TRUE(fakes.view.cell(D::r).highlight);

    manager().closeReticle(true);
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
    // The launch is looked for only after the queue has run, while the keys are already free when
    // closing returns.
    fakes.queue.runPending();
    EXPECT_EQ(launched(), std::vector<std::string>{"/apps/right.desktop"});
}

TEST_F(ArrowKeysTest, WithArrowDisplaysTheKeysSummonAndStayRegistered) {
    fakes.store.seed("arrowKeysDisplays", 1);
    manager();
    ASSERT_TRUE(fakes.hotKeys.isRegistered(126, 0x900));

    fakes.hotKeys.press(126, 0x900);
    EXPECT_TRUE(manager().reticleDisplayed());
    EXPECT_EQ(manager().directional(), D::t);

    manager().closeReticle(false);
    EXPECT_TRUE(fakes.hotKeys.isRegistered(126, 0x900));

    context().defaults().arrowKeysDisplays().setBool(false);
    // The changed setting takes effect on the open manager through this notification.
    context().notifications().post(Notifications::arrowDisplaysToggled);
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(ArrowKeysTest, TheFunctionKeyTriggerKeepsThePermanentKeysAway) {
    fakes.store.seed("arrowKeysDisplays", 1);
    fakes.store.seed("reticleFlags", 0x800000 | 0x80000);
    manager();
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(ArrowKeysTest, WithoutATriggerModifierTheBareKeysAreNeverTakenForGood) {
    fakes.store.seed("arrowKeysDisplays", 1);
    fakes.store.seed("reticleFlags", 0x10000);  // caps lock alone
    manager();
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
    // Asking again must not register the bare keys either, so the rule holds on later updates as
    // well as at creation.
    context().notifications().post(Notifications::arrowDisplaysToggled);
    EXPECT_TRUE(fakes.hotKeys.registrations.empty());
}

TEST_F(ArrowKeysTest, KeysMoveBetweenRingsOnlyWithAFarSet) {
    manager().showReticle(0);
    fakes.hotKeys.press(126, 0x900);
    fakes.hotKeys.press(126, 0x900);  // up from t: the far ring, but there is no far set
    EXPECT_FALSE(manager().far());
    EXPECT_EQ(manager().directional(), D::t);
}

}  // namespace
}  // namespace waypointer
