#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Subscription.hpp"

namespace waypointer {

// Observers in the order they were added, each registered for as long as the subscription
// that adding it returned lives; the subscription may outlive the list. A walk over the list
// visits the observers registered when it starts: one removed meanwhile (by an observer, say)
// is not visited, and one added meanwhile is first visited by the next walk. Main thread only.
template <typename Observer>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    Subscription add(Observer observer) {
        const Id id = nextId_++;
        entries_->emplace(id, std::make_shared<Observer>(std::move(observer)));
        return Subscription([entries = std::weak_ptr<Entries>(entries_), id] {
            if (const auto list = entries.lock()) {
                list->erase(id);
            }
        });
    }

    // Calls visit(observer) for each observer, as above.
    template <typename Visit>
    void forEach(Visit visit) const {
        std::vector<Id> ids;
        ids.reserve(entries_->size());
        for (const auto& [id, observer] : *entries_) {
            ids.push_back(id);
        }
        for (const Id id : ids) {
            const auto found = entries_->find(id);
            if (found == entries_->end()) {
                continue;
            }
            // Holds the observer alive should it remove itself while it runs.
            const std::shared_ptr<Observer> observer = found->second;
            visit(*observer);
        }
    }

    template <typename Predicate>
    bool anyOf(Predicate predicate) const {
        for (const auto& [id, observer] : *entries_) {
            if (predicate(*observer)) {
                return true;
            }
        }
        return false;
    }

    std::size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }

private:
    using Id = std::uint64_t;
    using Entries = std::map<Id, std::shared_ptr<Observer>>;

    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
    Id nextId_ = 1;
};

}  // namespace waypointer
