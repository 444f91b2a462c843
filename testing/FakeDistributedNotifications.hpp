#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/DistributedNotifications.hpp"

namespace waypointer::testing {

// One bus shared by the programs of a test: a message posted by one side reaches every
// observer of its name and object at once. Every message is recorded as "name object".
class FakeDistributedNotifications : public DistributedNotifications {
public:
    void post(const std::string& name, const std::string& object) override {
        posted.push_back(name + " " + object);
        observers_.forEach([&](const Observer& observer) {
            if (observer.name == name && observer.object == object) {
                observer.handler();
            }
        });
    }

    Subscription addObserver(const std::string& name, const std::string& object,
                             std::function<void()> handler) override {
        return observers_.add(Observer{name, object, std::move(handler)});
    }

    std::size_t observerCount() const { return observers_.size(); }

    std::vector<std::string> posted;

private:
    struct Observer {
        std::string name;
        std::string object;
        std::function<void()> handler;
    };

    ObserverList<Observer> observers_;
};

}  // namespace waypointer::testing
