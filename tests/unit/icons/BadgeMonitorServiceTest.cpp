#include "icons/BadgeMonitorService.hpp"

#include <gtest/gtest.h>

#include "testing/FakeDockTree.hpp"

namespace waypointer {
namespace {

using testing::FakeDockTree;
using Badge = std::optional<std::string>;

// A monitor over a fake tree, with each title's readings recorded in order.
class BadgeMonitorServiceTest : public ::testing::Test {
protected:
    void observe(const std::string& title) {
        monitor.observeApp(title,
                           [this, title](const Badge& badge) { readings[title].push_back(badge); });
    }
    // The readings since the last call.
    std::vector<Badge> take(const std::string& title) { return std::exchange(readings[title], {}); }

    FakeDockTree tree;
    BadgeMonitorService monitor{&tree};
    std::map<std::string, std::vector<Badge>> readings;
};

TEST_F(BadgeMonitorServiceTest, ARegistrationFindsItsItemByTitleAndIsToldItsBadgeAtOnce) {
    // The direct children of a level come before anything deeper in that branch; the first
    // match wins.
    const auto list = tree.add("list");
    tree.add("mail", "deep", tree.add("group", std::nullopt, list));
    const auto shallow = tree.add("mail", "7", list);
    tree.add("chat");

    observe("mail");
    observe("chat");
    observe("absent");
    EXPECT_EQ(monitor.findDockItem("mail"), shallow);
    EXPECT_EQ(take("mail").back(), Badge("7"));
    EXPECT_EQ(take("chat").back(), std::nullopt) << "an item without a status label";
    EXPECT_EQ(take("absent").back(), std::nullopt);

    // Registering a title again replaces the earlier callback.
    Badge replaced = "unset";
    monitor.observeApp("mail", [&](const Badge& badge) { replaced = badge; });
    take("mail");
    tree.setLabel(shallow, "8");
    tree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(replaced, Badge("8"));
    EXPECT_TRUE(take("mail").empty());
}

TEST_F(BadgeMonitorServiceTest, ABranchWhoseChildrenCannotBeReadIsSkipped) {
    const auto group = tree.add("group");
    tree.add("mail", "1", group);
    const auto other = tree.add("other");
    tree.add("mail", "2", other);
    tree.unreadableChildren.insert(group.id);
    EXPECT_EQ(tree.statusLabel(*monitor.findDockItem("mail")), Badge("2"));

    tree.unreadableChildren.insert(FakeDockTree::root.id);
    EXPECT_EQ(monitor.findDockItem("mail"), std::nullopt);
}

TEST_F(BadgeMonitorServiceTest, LabelChangesReachEveryRegistrationWithoutATimer) {
    const auto mail = tree.add("mail", "1");
    observe("mail");
    observe("chat");
    take("mail");
    take("chat");

    tree.setLabel(mail, "2");
    tree.fire(DockChange::statusLabelsChanged);
    EXPECT_EQ(take("mail"), std::vector<Badge>{"2"});
    EXPECT_EQ(take("chat"), std::vector<Badge>{std::nullopt});
}

TEST_F(BadgeMonitorServiceTest, AnItemThatVanishesReadsAsNoneAndIsFoundAgainWhenItReappears) {
    const auto mail = tree.add("mail", "3");
    tree.add("chat", "1");
    observe("mail");
    observe("chat");
    take("mail");
    take("chat");

    // The panel rebuilds its items: the old ones vanish, new ones with the same titles appear.
    tree.remove(mail);
    tree.fire(DockChange::elementsDestroyed);
    EXPECT_EQ(take("mail"), std::vector<Badge>{std::nullopt});
    EXPECT_TRUE(take("chat").empty()) << "an item still there is not told";

    tree.add("mail", "4");
    tree.fire(DockChange::elementsCreated);
    EXPECT_EQ(take("mail"), std::vector<Badge>{"4"});
    EXPECT_TRUE(take("chat").empty()) << "an item whose element still carries its title";

    // An item that appears only after its title was registered is found the same way.
    observe("late");
    take("late");
    tree.add("late", "9");
    tree.fire(DockChange::elementsCreated);
    EXPECT_EQ(take("late"), std::vector<Badge>{"9"});
}

TEST_F(BadgeMonitorServiceTest, MonitoringWatchesTheTreeFromTheFirstRegistrationUntilStopped) {
    EXPECT_EQ(tree.observerCount(), 0u);
    observe("mail");
    take("mail");
    EXPECT_TRUE(monitor.isMonitoring());
    EXPECT_EQ(tree.observerCount(), 3u);

    // Unregistering every title keeps watching: the client registers its titles again at once.
    monitor.clearObservedApps();
    tree.add("mail", "5");
    tree.fire(DockChange::elementsCreated);
    EXPECT_TRUE(take("mail").empty());
    EXPECT_EQ(tree.observerCount(), 3u);
    observe("mail");
    EXPECT_EQ(take("mail"), std::vector<Badge>{"5"});

    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
    EXPECT_EQ(tree.observerCount(), 0u);
    EXPECT_EQ(monitor.currentBadge("mail"), std::nullopt) << "the registrations are gone";
}

TEST(BadgeMonitorService, WithoutATreeEveryBadgeReadsAsNone) {
    FakeDockTree stopped;
    stopped.add("mail", "3");
    stopped.running = false;
    for (DockTree* tree : {static_cast<DockTree*>(nullptr), static_cast<DockTree*>(&stopped)}) {
        BadgeMonitorService monitor(tree);
        Badge reading = "unset";
        monitor.observeApp("mail", [&](const Badge& badge) { reading = badge; });
        EXPECT_EQ(reading, std::nullopt);
        EXPECT_EQ(stopped.observerCount(), 0u);
    }
}

}  // namespace
}  // namespace waypointer
