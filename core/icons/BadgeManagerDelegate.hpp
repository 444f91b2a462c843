#pragma once

namespace waypointer {

// Told after a badge text of the badge manager was added, changed or removed.
class BadgeManagerDelegate {
public:
    virtual ~BadgeManagerDelegate() = default;

    virtual void badgesUpdated() = 0;
};

}  // namespace waypointer
