/*
 * Keeps one monitor's logical rectangle and scale in step with the compositor. Events only fill
 * the pending values; a done event makes them current together through applyPending, which reports
 * a change. The scale comes from wl_output, the rectangle from the xdg-output that describeWith
 * requests.
 */
#include "wayland/WaylandOutput.hpp"

#include <algorithm>
#include <utility>

#include "wayland/WaylandProxies.hpp"

namespace waypointer::linux_platform {

namespace {

WaylandOutput& self(void* data) {
    return *static_cast<WaylandOutput*>(data);
}

}  // namespace

// Only the scale and the end of a state matter; the logical rectangle comes from xdg-output.
const wl_output_listener WaylandOutput::outputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode = [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
    .done = [](void* data, wl_output*) { self(data).applyPending(); },
    .scale =
        [](void* data, wl_output*, int32_t factor) {
            // Never below 1, so the scale stays usable as a factor or divisor.
            self(data).pendingScale_ = std::max(1, static_cast<int>(factor));
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// From version 3 on, xdg-output ends its states with wl_output.done; before, with its own.
const zxdg_output_v1_listener WaylandOutput::xdgOutputListener = {
    .logical_position = [](void* data, zxdg_output_v1*, int32_t x,
                           int32_t y) { self(data).pendingRect_.moveTo(x, y); },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
            self(data).pendingRect_.setSize({width, height});
        },
    .done = [](void* data, zxdg_output_v1*) { self(data).applyPending(); },
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

WaylandOutput::WaylandOutput(wl_output* output, std::uint32_t globalName,
                             std::function<void()> changed)
    : output_(output), globalName_(globalName), changed_(std::move(changed)) {
    // The listener keeps this object's address, so the object must not move while the proxy lives.
    wl_output_add_listener(output_, &outputListener, this);
}

WaylandOutput::~WaylandOutput() {
    // The xdg-output describes output_, so it goes first.
    if (xdgOutput_) {
        zxdg_output_v1_destroy(xdgOutput_);
    }
    releaseOrDestroy(output_, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release,
                     wl_output_destroy);
}

void WaylandOutput::describeWith(zxdg_output_manager_v1* manager) {
    // Safe to repeat: a second call, or one without a manager, changes nothing.
    if (xdgOutput_ || !manager) {
        return;
    }
    xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
    zxdg_output_v1_add_listener(xdgOutput_, &xdgOutputListener, this);
}

void WaylandOutput::applyPending() {
    // A done event may bring nothing new, such as one after a mode change alone, and then nobody
    // is called. Going from scale 1 at 1920x1080 to scale 2 at 960x540 gives one call if both
    // arrive before the same done.
    if (pendingRect_ == logicalRect_ && pendingScale_ == scale_) {
        return;
    }
    // Stored before the callback, so that it reads the new state. It can run while the rectangle
    // is still empty, when only the scale has changed.
    logicalRect_ = pendingRect_;
    scale_ = pendingScale_;
    if (changed_) {
        changed_();
    }
}

}  // namespace waypointer::linux_platform
