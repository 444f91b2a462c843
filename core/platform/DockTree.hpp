#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Subscription.hpp"

namespace waypointer {

// One element of the tree of items that carry the desktop's badges. The tree hands out the
// handles; a handle stays equal to itself and is never reused for another element.
struct DockElement {
    std::uint64_t id = 0;

    bool operator==(const DockElement&) const = default;
};

// What the tree tells its observers: elements appeared, elements vanished, or the status label
// of some element changed.
enum class DockChange { elementsCreated, elementsDestroyed, statusLabelsChanged };

// The items the desktop shows badges for, as a tree of elements that have children, a title
// (the application's name for the desktop) and a status label (the badge text). Reads of an
// element that has vanished fail. The tree holds current contents only while it has
// observers; without any it may read as empty.
class DockTree {
public:
    using ChangeHandler = std::function<void()>;

    virtual ~DockTree() = default;

    // The root of the tree; none while nothing on the desktop publishes badges.
    virtual std::optional<DockElement> applicationElement() const = 0;
    // None when the element's children cannot be read.
    virtual std::optional<std::vector<DockElement>> children(DockElement element) const = 0;
    virtual std::optional<std::string> title(DockElement element) const = 0;
    virtual std::optional<std::string> statusLabel(DockElement element) const = 0;

    // Told of each change of that kind while the subscription lives.
    virtual Subscription addObserver(DockChange change, ChangeHandler handler) = 0;
};

}  // namespace waypointer
