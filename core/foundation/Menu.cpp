/*
 * Edits a menu's item list and tells the observers after each change, once the list already holds
 * the new state; an item runs its own action.
 */
#include "foundation/Menu.hpp"

#include <algorithm>

namespace waypointer {

MenuItem MenuItem::separator(std::string identifier) {
    MenuItem item;
    item.identifier = std::move(identifier);
    item.isSeparator = true;
    return item;
}

void MenuItem::perform() const {
    if (action) {
        action(*this);
    }
}

void Menu::addItem(MenuItem item) {
    items_.push_back(std::move(item));
    changed();
}

void Menu::removeItems(const std::function<bool(const MenuItem&)>& picked) {
    // Observers hear once per call, however many items went, and not at all when none matched.
    if (std::erase_if(items_, picked) > 0) {
        changed();
    }
}

Subscription Menu::observeChanges(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

void Menu::changed() {
    observers_.forEach([](const std::function<void()>& observer) { observer(); });
}

}  // namespace waypointer
