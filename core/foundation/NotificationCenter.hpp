#pragma once

#include <any>
#include <functional>
#include <string>

#include "foundation/ObserverList.hpp"

namespace waypointer {

struct Notification {
    std::string name;
    std::any object;
};

// The program's internal notifications. Observers run synchronously, in the order they were
// added, on the posting (main) thread; each stays registered while its subscription lives.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    Subscription addObserver(const std::string& name, Observer observer);
    void post(const std::string& name, std::any object = {});

private:
    struct Entry {
        std::string name;
        Observer observer;
    };
    ObserverList<Entry> observers_;
};

// The names of the internal notifications.
namespace Notifications {
inline const std::string appsUpdated = "appsUpdated";
inline const std::string appUpdatedInReticle = "appUpdatedInReticle";
inline const std::string alertWillDisplay = "alertWillDisplay";
inline const std::string backgroundUpdated = "backgroundUpdated";
inline const std::string arrowDisplaysToggled = "arrowDisplaysToggled";
inline const std::string gestureSelected = "gestureSelected";
inline const std::string gestureSelectionReset = "gestureSelectionReset";
inline const std::string showBadgesToggled = "showBadgesToggled";
inline const std::string frontAppUpdated = "frontAppUpdated";
inline const std::string configImported = "configImported";
}  // namespace Notifications

}  // namespace waypointer
