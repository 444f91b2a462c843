#pragma once

#include <functional>

#include "foundation/ScheduledWork.hpp"
#include "platform/ReticleWindow.hpp"

namespace waypointer {

class AppContext;

// Shows the reticle's window and closes it, fading out unless fading is switched off.
class ReticleWindowController {
public:
    static constexpr double fadeDuration = 0.35;
    // The window closes before the fade has ended.
    static constexpr double closeDelay = 0.29;

    ReticleWindowController(AppContext& context, ReticleWindow& window);

    ReticleWindow& window() { return window_; }
    // Run each time the window closes.
    void setCloseCompletion(std::function<void()> completion) {
        closeCompletion_ = std::move(completion);
    }

    void showWindow();
    void close();

private:
    bool fades() const;
    void closeNow();

    AppContext& context_;
    ReticleWindow& window_;
    std::function<void()> closeCompletion_;
    ScheduledWork closeWorkItem_;
};

}  // namespace waypointer
