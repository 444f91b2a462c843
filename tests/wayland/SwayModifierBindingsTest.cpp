/*
 * Checks against a running sway that a bound modifier set is reported when held and as 0 when let
 * go, and that no binding stays behind. The injector types keys into the session, sway matches
 * them against its bindings, and the callback appends the reported flags to `reports_`, on which
 * the tests wait. What is bound is probed through the fixture's own sway connection: an unbindsym
 * that fails shows the combination was not bound.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <vector>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "WaylandInjector.hpp"
#include "platform/Event.hpp"
#include "sway/SwayIpc.hpp"
#include "sway/SwayModifierBindings.hpp"

namespace waypointer::testing {

using namespace linux_platform;
using testing_support::waitUntil;
using testing_support::WaylandInjector;

namespace {

constexpr std::uint64_t altSuper = ModifierFlag::option | ModifierFlag::command;
constexpr std::uint64_t controlShift = ModifierFlag::control | ModifierFlag::shift;

class SwayModifierBindingsTest : public ::testing::Test {
protected:
    // Waits for the injector's devices, so no test types before they exist.
    SwayModifierBindingsTest() { EXPECT_TRUE(input_.isReady()); }

    // Presses and lets go, then waits for the press and the release to be reported.
    std::vector<std::uint64_t> reportsOf(std::initializer_list<int> pressOrder,
                                         std::initializer_list<int> releaseOrder) {
        // Drops what the previous chord reported, so the wait below counts this chord alone.
        reports_.clear();
        EXPECT_TRUE(input_.chord(pressOrder, releaseOrder));
        EXPECT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
        return reports_;
    }

    RecordingLog log_;
    SwayIpc ipc_{log_, SwayIpc::socketPathFromEnvironment()};
    std::vector<std::uint64_t> reports_;
    // Declared after `ipc_`, `log_` and `reports_`, so it is destroyed before them and its
    // callback cannot outlive the vector it fills.
    std::unique_ptr<SwayModifierBindings> bindings_ = std::make_unique<SwayModifierBindings>(
        ipc_, log_, [this](std::uint64_t flags) { reports_.push_back(flags); });
    WaylandInjector input_{QSize(1280, 800)};
};

}  // namespace

TEST_F(SwayModifierBindingsTest, ASetReportsItsPressAndReleaseInEveryOrderWithEitherHand) {
    ASSERT_TRUE(bindings_->rebind(altSuper));
    struct Case {
        const char* name;
        std::initializer_list<int> pressOrder;
        std::initializer_list<int> releaseOrder;
    };
    const Case cases[] = {
        {"Alt then Super", {KEY_LEFTALT, KEY_LEFTMETA}, {KEY_LEFTMETA, KEY_LEFTALT}},
        {"Super then Alt", {KEY_LEFTMETA, KEY_LEFTALT}, {KEY_LEFTMETA, KEY_LEFTALT}},
        {"right Alt then Super", {KEY_RIGHTALT, KEY_LEFTMETA}, {KEY_RIGHTALT, KEY_LEFTMETA}},
        {"Alt then right Super", {KEY_LEFTALT, KEY_RIGHTMETA}, {KEY_LEFTALT, KEY_RIGHTMETA}},
        {"Super then right Alt", {KEY_LEFTMETA, KEY_RIGHTALT}, {KEY_RIGHTALT, KEY_LEFTMETA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly two reports: Alt then Super must give nothing for Alt alone, `altSuper` once
        // Super joins, then a single 0, not `option` for the key still held.
        EXPECT_EQ(reportsOf(c.pressOrder, c.releaseOrder),
                  (std::vector<std::uint64_t>{altSuper, 0}));
    }
}

TEST_F(SwayModifierBindingsTest, ARebindReplacesTheSetAndNothingOutlivesTheBindings) {
    ASSERT_TRUE(bindings_->rebind(altSuper));
    ASSERT_TRUE(bindings_->rebind(controlShift));
    // Keys reach sway in order: once the new set reports, the old one had its chance.
    EXPECT_TRUE(input_.chord({KEY_LEFTALT, KEY_LEFTMETA}, {KEY_LEFTMETA, KEY_LEFTALT}));
    EXPECT_TRUE(input_.chord({KEY_LEFTSHIFT, KEY_RIGHTCTRL}, {KEY_LEFTSHIFT, KEY_RIGHTCTRL}));
    ASSERT_TRUE(waitUntil([&] { return reports_.size() >= 2; }));
    // Had the old set stayed bound, the first chord would have put `altSuper` in front of these
    // two.
    EXPECT_EQ(reports_, (std::vector<std::uint64_t>{controlShift, 0}));

    // The rebind fails, yet it must already have taken the Ctrl+Shift binding down, which the next
    // check asks sway about.
    EXPECT_FALSE(bindings_->rebind(ModifierFlag::command | ModifierFlag::function));
    EXPECT_FALSE(ipc_.runCommand("unbindsym Ctrl+Shift_L").success)
        << "a set replaced by one sway cannot bind stays bound";

    ASSERT_TRUE(bindings_->rebind(altSuper));
    bindings_.reset();
    // Either modifier may complete the set, with either hand: Mod1 (Alt) held while a Super key
    // arrives, or Mod4 (Super) held while an Alt key does. Sway keeps press and `--release`
    // bindings apart, so both are probed.
    for (const char* combination : {"Mod1+Super_L", "Mod1+Super_R", "Mod4+Alt_L", "Mod4+Alt_R"}) {
        EXPECT_FALSE(ipc_.runCommand(std::string("unbindsym ") + combination).success)
            << combination << " outlived the bindings";
        EXPECT_FALSE(ipc_.runCommand(std::string("unbindsym --release ") + combination).success)
            << combination << " outlived the bindings";
    }
}

}  // namespace waypointer::testing
