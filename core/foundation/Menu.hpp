#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "graphics/IconRef.hpp"

namespace waypointer {

// One entry of a menu: a titled item that performs its action, or a separator.
struct MenuItem {
    std::string title;
    // Names the item among its menu's items; may be empty.
    std::string identifier;
    bool isSeparator = false;
    // What the item stands for, for its action to read; empty for most items.
    std::any representedObject;
    std::optional<IconRef> image;
    // Called with the item itself as the sender.
    std::function<void(const MenuItem& sender)> action;

    static MenuItem separator(std::string identifier = {});
    void perform() const;
};

// A menu's items in order. Whoever shows the menu observes it and shows each change.
class Menu {
public:
    const std::vector<MenuItem>& items() const { return items_; }
    void addItem(MenuItem item);
    // Puts the items before the one at the index (at the end when it is past the last).
    void insertItems(std::size_t index, std::vector<MenuItem> items);
    void removeItems(const std::function<bool(const MenuItem&)>& picked);

    // Told after each change, while the subscription lives.
    Subscription observeChanges(std::function<void()> observer);

private:
    void changed();

    std::vector<MenuItem> items_;
    ObserverList<std::function<void()>> observers_;
};

}  // namespace waypointer
