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

void Menu::insertItems(std::size_t index, std::vector<MenuItem> items) {
    if (items.empty()) {
        return;
    }
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size()));
    items_.insert(at, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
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
