#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/CloudKeyValueStore.hpp"

namespace waypointer::testing {

// A shared store in memory. `arrive` stands for a change made on another machine; writes of
// this machine are kept in order and, like the folder's, reported to the observers too.
class FakeCloudKeyValueStore : public CloudKeyValueStore {
public:
    using Observer = std::function<void(const CloudStoreChange&)>;

    std::optional<std::string> stringForKey(const std::string& key) const override {
        const auto it = texts.find(key);
        return it == texts.end() ? std::nullopt : std::optional(it->second);
    }

    std::optional<std::string> setString(const std::string& key, const std::string& text) override {
        if (failWritesWith) {
            return failWritesWith;
        }
        writes.push_back(text);
        arrive(key, text);
        return std::nullopt;
    }

    Subscription observeChanges(Observer observer) override {
        return observers_.add(std::move(observer));
    }

    void arrive(const std::string& key, const std::string& text) {
        texts[key] = text;
        observers_.forEach([&](const Observer& observer) {
            observer({CloudStoreChange::serverChange, {key}});
        });
    }

    bool observed() const { return !observers_.empty(); }

    std::map<std::string, std::string> texts;
    std::vector<std::string> writes;
    std::optional<std::string> failWritesWith;

private:
    ObserverList<Observer> observers_;
};

}  // namespace waypointer::testing
