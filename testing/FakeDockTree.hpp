#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/DockTree.hpp"

namespace waypointer::testing {

// A tree of badged items that the test builds and changes. Changes are told to the observers
// only when the test fires them, as the desktop would after making them.
class FakeDockTree : public DockTree {
public:
    static constexpr DockElement root{1};

    // Whether the desktop runs the tree at all: without it there is no root.
    bool running = true;
    // Elements whose children cannot be read.
    std::set<std::uint64_t> unreadableChildren;

    // Adds an element under the parent (the root when none is given) and returns it.
    DockElement add(const std::string& title, std::optional<std::string> label = std::nullopt,
                    std::optional<DockElement> parent = std::nullopt);
    void setLabel(DockElement element, std::optional<std::string> label);
    // The element and its descendants vanish: every read of them fails from now on.
    void remove(DockElement element);
    // Tells the observers of that kind of change.
    void fire(DockChange change);
    std::size_t observerCount() const { return observers_.size(); }

    std::optional<DockElement> applicationElement() const override;
    std::optional<std::vector<DockElement>> children(DockElement element) const override;
    std::optional<std::string> title(DockElement element) const override;
    std::optional<std::string> statusLabel(DockElement element) const override;
    Subscription addObserver(DockChange change, ChangeHandler handler) override;

private:
    struct Node {
        std::string title;
        std::optional<std::string> label;
        DockElement parent;
        std::vector<DockElement> children;
    };
    const Node* find(DockElement element) const;

    std::map<std::uint64_t, Node> nodes_{{root.id, Node{}}};
    std::uint64_t nextId_ = root.id + 1;
    ObserverList<std::pair<DockChange, ChangeHandler>> observers_;
};

}  // namespace waypointer::testing
