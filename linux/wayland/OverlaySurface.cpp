#include "wayland/OverlaySurface.hpp"

#include <utility>

namespace waypointer::linux_platform {

namespace {

constexpr std::uint32_t allEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// Versions 1 and 2 take a boolean here; true and false mean the same.
constexpr std::uint32_t exclusiveKeyboard = 1;
constexpr std::uint32_t noKeyboard = 0;
// Never shown to people; it tells the compositor's rules what the surface is.
constexpr char layerNamespace[] = "waypointer";

}  // namespace

const zwlr_layer_surface_v1_listener OverlaySurface::listener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
            static_cast<OverlaySurface*>(data)->configure(serial, width, height);
        },
    .closed =
        [](void* data, zwlr_layer_surface_v1*) {
            if (const auto& closed = static_cast<OverlaySurface*>(data)->closed_) {
                closed();
            }
        },
};

// Each output gets its own overlay: one that names no output lands on the focused one, and
// the pointer on another output would never enter it.
OverlaySurface::OverlaySurface(WaylandDisplay& display, const WaylandOutput& output,
                               bool takesInput, std::function<void()> closed)
    : display_(display), output_(output), closed_(std::move(closed)) {
    surface_ = wl_compositor_create_surface(display_.compositor());
    layerSurface_ =
        zwlr_layer_shell_v1_get_layer_surface(display_.layerShell(), surface_, output_.get(),
                                              ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, layerNamespace);
    zwlr_layer_surface_v1_add_listener(layerSurface_, &listener, this);
    // The compositor chooses the size: the whole output, other layers' zones included.
    zwlr_layer_surface_v1_set_anchor(layerSurface_, allEdges);
    zwlr_layer_surface_v1_set_size(layerSurface_, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);
    setTakesInput(takesInput);
}

OverlaySurface::~OverlaySurface() {
    zwlr_layer_surface_v1_destroy(layerSurface_);
    wl_surface_destroy(surface_);
}

void OverlaySurface::commit() {
    wl_surface_commit(surface_);
}

void OverlaySurface::setTakesInput(bool takesInput) {
    zwlr_layer_surface_v1_set_keyboard_interactivity(layerSurface_,
                                                     takesInput ? exclusiveKeyboard : noKeyboard);
    // No region is all of the surface; an empty one lets everything through.
    wl_region* region = nullptr;
    if (!takesInput) {
        region = wl_compositor_create_region(display_.compositor());
    }
    wl_surface_set_input_region(surface_, region);
    if (region) {
        wl_region_destroy(region);
    }
    wl_surface_commit(surface_);
}

// A transparent buffer the size of the output maps the surface; it takes the pointer over all
// of it. The memory is never written: the compositor only reads zeros.
void OverlaySurface::configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(layerSurface_, serial);
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    if (!buffer_ || buffer_->size() != size) {
        buffer_ = std::make_unique<ShmBuffer>(display_.shm(), size);
        if (buffer_->isValid()) {
            buffer_->attachTo(surface_);
        }
    }
    wl_surface_commit(surface_);
}

}  // namespace waypointer::linux_platform
