/*
 * Checks that an entry of an ObserverList lasts as long as the Subscription that add returned,
 * whether that ends by cancel, scope exit or assignment. It also pins what a forEach walk does
 * when callbacks change the list under it.
 */
#include "foundation/ObserverList.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace waypointer {
namespace {

using Observer = std::function<void()>;

TEST(ObserverList, AnObserverStaysOnlyWhileItsSubscriptionLives) {
    ObserverList<Observer> list;
    std::vector<std::string> seen;
    const auto observer = [&seen](std::string name) {
        return [&seen, name] { seen.push_back(name); };
    };
    auto cancelled = list.add(observer("cancelled"));
    auto replaced = list.add(observer("replaced"));
    auto moved = list.add(observer("moved"));
    { const auto scoped = list.add(observer("scoped")); }
    cancelled.cancel();
    // The right-hand side is added before the assignment drops the old entry, so the new one goes
    // to the end of the list, after "moved".
    replaced = list.add(observer("replacement"));
    const Subscription holder = std::move(moved);

    list.forEach([](const Observer& notify) { notify(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"moved", "replacement"}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ObserverList, AWalkVisitsThoseRegisteredWhenItStartsAndStillRegistered) {
    ObserverList<Observer> list;
    std::vector<std::string> seen;
    Subscription self;
    Subscription later;
    std::optional<Subscription> added;
    self = list.add([&] {
        seen.push_back("self");
        // Removes the entry whose callback is running; the walk must still go on to the next one.
        self.cancel();
    });
    const auto remover = list.add([&] {
        seen.push_back("remover");
        later.cancel();
        // Without this guard the second walk would replace the observer added in the first.
        if (!added) {
            added = list.add([&] { seen.push_back("added"); });
        }
    });
    later = list.add([&] { seen.push_back("later"); });

    list.forEach([](const Observer& notify) { notify(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "remover"}));
    list.forEach([](const Observer& notify) { notify(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "remover", "remover", "added"}));
}

TEST(ObserverList, ASubscriptionMayOutliveItsList) {
    Subscription outliving;
    {
        ObserverList<Observer> list;
        outliving = list.add([] {});
    }
    // A subscription stays active until it is cancelled, even with its list gone.
    EXPECT_TRUE(outliving.isActive());
    outliving.cancel();
    EXPECT_FALSE(outliving.isActive());
}

}  // namespace
}  // namespace waypointer
