#include "foundation/NotificationCenter.hpp"

namespace waypointer {

Subscription NotificationCenter::addObserver(const std::string& name, Observer observer) {
    return observers_.add(Entry{name, std::move(observer)});
}

// An observer may add or remove observers: those registered at posting time hear it if they
// are still registered when their turn comes.
void NotificationCenter::post(const std::string& name, std::any object) {
    const Notification notification{name, std::move(object)};
    observers_.forEach([&](const Entry& entry) {
        if (entry.name == name) {
            entry.observer(notification);
        }
    });
}

}  // namespace waypointer
