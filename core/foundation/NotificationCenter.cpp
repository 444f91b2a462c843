#include "foundation/NotificationCenter.hpp"

#include <vector>

namespace waypointer {

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          Observer observer) {
    const Token token = nextToken_++;
    observers_.emplace(token, Entry{name, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    observers_.erase(token);
}

void NotificationCenter::post(const std::string& name, std::any object) {
    const Notification notification{name, std::move(object)};
    // An observer may add or remove observers; deliver to those registered at posting time
    // that are still registered when their turn comes.
    std::vector<Token> tokens;
    for (const auto& [token, entry] : observers_) {
        if (entry.name == name) {
            tokens.push_back(token);
        }
    }
    for (Token token : tokens) {
        auto it = observers_.find(token);
        if (it != observers_.end()) {
            auto observer = it->second.observer;
            observer(notification);
        }
    }
}

}  // namespace waypointer
