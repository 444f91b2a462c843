#include "reticle/ReticleWindowController.hpp"

#include "icons/ImageManager.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"

namespace waypointer {

ReticleWindowController::ReticleWindowController(AppContext& context, ReticleWindow& window)
    : context_(context), window_(window) {}

bool ReticleWindowController::fades() const {
    return !context_.defaults().reticleFade().isUserDisabled();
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
    closeWorkItem_ = context_.platform().mainQueue.asyncAfter(closeDelay, [this] { closeNow(); });
}

void ReticleWindowController::closeNow() {
    if (closeCompletion_) {
        closeCompletion_();
    }
    window_.orderOut();
    // Pictures are renewed while the panel is away, so the next summoning finds them ready.
    AppContext& context = context_;
    context.platform().mainQueue.async([&context] {
        const ReticleView* view = context.platform().reticleView;
        context.imageManager().renewCache(view && view->isDarkAppearance(), true);
    });
}

}  // namespace waypointer
