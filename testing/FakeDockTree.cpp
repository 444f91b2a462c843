/*
 * Keeps a tree of elements in memory, as nodes found by id that record their parent and children.
 * Editing the tree notifies nobody: a test changes it first, then calls fire() to run the handlers
 * for that kind of change. While `running` is false the queries return nothing, but the nodes stay
 * and can still be edited.
 */
#include "FakeDockTree.hpp"

#include <algorithm>

namespace waypointer::testing {

DockElement FakeDockTree::add(const std::string& title, std::optional<std::string> label,
                              std::optional<DockElement> parent) {
    const DockElement element{nextId_++};
    const DockElement under = parent.value_or(root);
    nodes_[element.id] = Node{title, std::move(label), under, {}};
    // The parent must already be in the tree, as at() throws for an unknown id.
    nodes_.at(under.id).children.push_back(element);
    return element;
}

void FakeDockTree::setLabel(DockElement element, std::optional<std::string> label) {
    nodes_.at(element.id).label = std::move(label);
}

void FakeDockTree::remove(DockElement element) {
    const auto found = nodes_.find(element.id);
    if (found == nodes_.end()) {
        return;
    }
    // Iterates over a copy because each recursive call erases the child from this node's own list.
    for (const DockElement child : std::vector(found->second.children)) {
        remove(child);
    }
    auto& siblings = nodes_.at(found->second.parent.id).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), element), siblings.end());
    nodes_.erase(element.id);
}

void FakeDockTree::fire(DockChange change) {
    observers_.forEach([change](const std::pair<DockChange, ChangeHandler>& observer) {
        if (observer.first == change) {
            observer.second();
        }
    });
}

std::optional<DockElement> FakeDockTree::applicationElement() const {
    return running ? std::optional(root) : std::nullopt;
}

const FakeDockTree::Node* FakeDockTree::find(DockElement element) const {
    const auto found = nodes_.find(element.id);
    return running && found != nodes_.end() ? &found->second : nullptr;
}

std::optional<std::vector<DockElement>> FakeDockTree::children(DockElement element) const {
    const Node* node = find(element);
    // A node listed as unreadable gives no value at all, unlike a childless one, which gives an
    // empty list.
    if (!node || unreadableChildren.count(element.id) > 0) {
        return std::nullopt;
    }
    return node->children;
}

std::optional<std::string> FakeDockTree::title(DockElement element) const {
    const Node* node = find(element);
    // The root has no title to report, even while running.
    if (!node || element == root) {
        return std::nullopt;
    }
    return node->title;
}

std::optional<std::string> FakeDockTree::statusLabel(DockElement element) const {
    const Node* node = find(element);
    // An empty result means either an unknown element or one without a label.
    return node ? node->label : std::nullopt;
}

Subscription FakeDockTree::addObserver(DockChange change, ChangeHandler handler) {
    return observers_.add({change, std::move(handler)});
}

}  // namespace waypointer::testing
