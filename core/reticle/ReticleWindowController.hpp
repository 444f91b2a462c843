#pragma once

#include <functional>

#include "foundation/ScheduledWork.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ReticleView.hpp"
#include "platform/ReticleWindow.hpp"

namespace waypointer {

class Defaults;
class ImageManager;

// Shows the reticle's window and closes it, fading out unless fading is switched off.
class ReticleWindowController {
public:
    static constexpr double fadeDuration = 0.35;
    // The window closes before the fade has ended.
    static constexpr double closeDelay = 0.29;

    struct Services {
        Defaults& defaults;
        MainQueue& mainQueue;
        ImageManager& images;
    };

    ReticleWindowController(Services services, ReticleWindow& window, const ReticleView& view);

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

    Services services_;
    ReticleWindow& window_;
    const ReticleView& view_;
    std::function<void()> closeCompletion_;
    ScheduledWork closeWorkItem_;
};

}  // namespace waypointer
