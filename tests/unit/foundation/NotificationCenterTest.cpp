/*
 * Checks that a post runs the observers of its name in registration order, hands them the posted
 * object, and honours a cancellation made between posts or in the middle of one.
 */
#include "foundation/NotificationCenter.hpp"

#include <gtest/gtest.h>

namespace waypointer {
namespace {

TEST(NotificationCenter, DeliversByNameInOrderAndStopsAfterRemoval) {
    NotificationCenter center;
    std::vector<std::string> seen;
    auto first =
        center.addObserver("appsUpdated", [&](const Notification&) { seen.push_back("1"); });
    const auto second = center.addObserver("appsUpdated", [&](const Notification& n) {
        // any_cast throws unless the object holds exactly an int, so this also pins the type that
        // arrives.
        seen.push_back(std::any_cast<int>(n.object) == 7 ? "2:7" : "2");
    });
    const auto other = center.addObserver("frontAppUpdated",
                                          [&](const Notification&) { seen.push_back("other"); });

    center.post("appsUpdated", 7);
    first.cancel();
    center.post("appsUpdated", 7);

    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2:7", "2:7"}));
}

TEST(NotificationCenter, AnObserverMayRemoveAnotherWhileBeingNotified) {
    NotificationCenter center;
    int laterCalls = 0;
    Subscription later;
    // Registered first so that it runs first; it captures later by reference because later is
    // assigned on the next line.
    const auto remover = center.addObserver("x", [&](const Notification&) { later.cancel(); });
    later = center.addObserver("x", [&](const Notification&) { ++laterCalls; });

    center.post("x");

    EXPECT_EQ(laterCalls, 0);
}

}  // namespace
}  // namespace waypointer
