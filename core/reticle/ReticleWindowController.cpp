#include "reticle/ReticleWindowController.hpp"

#include "icons/ImageManager.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

ReticleWindowController::ReticleWindowController(Services services, ReticleWindow& window,
                                                 const ReticleView& view)
    : services_(services), window_(window), view_(view) {}

bool ReticleWindowController::fades() const {
    return !services_.defaults.reticleFade().isUserDisabled();
}

void ReticleWindowController::showWindow() {
    // A reticle summoned again while its fade-out runs stays open and opaque.
    if (fades()) {
        closeWorkItem_.cancel();
        window_.setAlpha(1.0);
    }
    window_.orderFront();
}

void ReticleWindowController::close() {
    if (!fades()) {
        closeNow();
        return;
    }
    window_.animateAlpha(0.0, fadeDuration);
    closeWorkItem_ = services_.mainQueue.asyncAfter(closeDelay, [this] { closeNow(); });
}

void ReticleWindowController::closeNow() {
    if (closeCompletion_) {
        closeCompletion_();
    }
    window_.orderOut();
    // Pictures are renewed while the panel is away, so the next summoning finds them ready.
    // The renewal cannot be cancelled: it holds only what outlives this controller.
    services_.mainQueue.async([&images = services_.images] { images.renewCache(true); });
}

}  // namespace waypointer
