#pragma once

#include <functional>
#include <memory>

#include "wayland/ShmBuffer.hpp"
#include "wayland/WaylandDisplay.hpp"

namespace waypointer::linux_platform {

// One transparent layer-shell surface over a whole output, above every window: while it takes
// input it receives the pointer (and with it the pointer's place, the moment it maps) and the
// keyboard; it carries the panel as a subsurface. Mapped from construction, once the
// compositor has configured it; unmapped when destroyed.
class OverlaySurface {
public:
    // `closed` runs when the compositor takes the surface away (its output went).
    OverlaySurface(WaylandDisplay& display, const WaylandOutput& output, bool takesInput,
                   std::function<void()> closed);
    ~OverlaySurface();
    OverlaySurface(const OverlaySurface&) = delete;
    OverlaySurface& operator=(const OverlaySurface&) = delete;

    wl_surface* surface() const { return surface_; }
    const WaylandOutput& output() const { return output_; }
    // Applies what its subsurfaces' positions changed.
    void commit();
    // Without input, the pointer and the keyboard go to what lies beneath.
    void setTakesInput(bool takesInput);

private:
    static const zwlr_layer_surface_v1_listener listener;
    void configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height);

    WaylandDisplay& display_;
    const WaylandOutput& output_;
    std::function<void()> closed_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layerSurface_ = nullptr;
    std::unique_ptr<ShmBuffer> buffer_;
};

}  // namespace waypointer::linux_platform
