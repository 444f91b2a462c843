/*
 * Asks the service for a touch monitor unless one is already active.
 */
#include "trigger/EventTapListener.hpp"

namespace waypointer {

void EventTapListener::start() {
    if (!isRunning()) {
        tap_ = service_.addTouchMonitor(handler_);
    }
}

}  // namespace waypointer
