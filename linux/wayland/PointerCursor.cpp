/*
 * Puts the first image of the theme's arrow on a surface of its own, once, at construction; showOn
 * then hands that surface to the pointer with the enter's serial. When the theme, the arrow or its
 * buffer is missing, surface_ stays null and showOn does nothing.
 */
#include "wayland/PointerCursor.hpp"

#include <wayland-cursor.h>

#include <cstdlib>
#include <initializer_list>

namespace waypointer::linux_platform {

namespace {

constexpr int defaultCursorSize = 24;

// An unset, zero, negative or non-numeric size gives the default: "48" is 48, while "big" parses
// as 0 and becomes 24.
int cursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int parsed = size ? std::atoi(size) : 0;
    return parsed > 0 ? parsed : defaultCursorSize;
}

// Themes name the arrow "default" (the CSS name) or "left_ptr" (the X11 one).
wl_cursor* arrowOf(wl_cursor_theme* theme) {
    for (const char* name : {"default", "left_ptr"}) {
        if (wl_cursor* cursor = wl_cursor_theme_get_cursor(theme, name)) {
            return cursor;
        }
    }
    return nullptr;
}

}  // namespace

PointerCursor::PointerCursor(wl_compositor* compositor, wl_shm* shm) {
    theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize(), shm);
    wl_cursor* arrow = theme_ ? arrowOf(theme_) : nullptr;
    if (!arrow || arrow->image_count == 0) {
        return;
    }
    // Only the first image is used, so an animated arrow stands still.
    wl_cursor_image* image = arrow->images[0];
    // The buffer belongs to the theme, which is why the theme is kept as long as the surface and
    // destroyed after it.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) {
        return;
    }
    surface_ = wl_compositor_create_surface(compositor);
    wl_surface_attach(surface_, buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(surface_);
    hotspotX_ = static_cast<std::int32_t>(image->hotspot_x);
    hotspotY_ = static_cast<std::int32_t>(image->hotspot_y);
}

PointerCursor::~PointerCursor() {
    if (surface_) {
        wl_surface_destroy(surface_);
    }
    if (theme_) {
        wl_cursor_theme_destroy(theme_);
    }
}

void PointerCursor::showOn(wl_pointer* pointer, std::uint32_t enterSerial) {
    if (surface_ && pointer) {
        wl_pointer_set_cursor(pointer, enterSerial, surface_, hotspotX_, hotspotY_);
    }
}

}  // namespace waypointer::linux_platform
