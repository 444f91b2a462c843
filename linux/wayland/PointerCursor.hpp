#pragma once

#include <cstdint>

#include "wayland/WaylandProtocols.hpp"

struct wl_cursor_theme;

namespace waypointer::linux_platform {

// The arrow shown while the pointer is over the overlays. A client that takes the pointer
// owes it a cursor image: without one some compositors show none, or the last one another
// client set (a text beam, say). The user's cursor theme and size (XCURSOR_THEME,
// XCURSOR_SIZE), libwayland-cursor's own arrow when there is no theme.
class PointerCursor {
public:
    PointerCursor(wl_compositor* compositor, wl_shm* shm);
    ~PointerCursor();
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    // Shows the arrow for the pointer's enter with this serial.
    void showOn(wl_pointer* pointer, std::uint32_t enterSerial);

private:
    wl_cursor_theme* theme_ = nullptr;
    wl_surface* surface_ = nullptr;
    std::int32_t hotspotX_ = 0;
    std::int32_t hotspotY_ = 0;
};

}  // namespace waypointer::linux_platform
