/*
 * Turns the seat's Wayland events into calls on one listener. The capabilities event creates or
 * releases the pointer and keyboard proxies, and their static callback tables find the object
 * again through the data pointer. Modifier masks go through the keymap before they are passed on,
 * so they give no flags until a keymap has been read. Several events also leave their serial
 * behind, for requests that must name the user's latest input.
 */
#include "wayland/WaylandSeat.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#include "wayland/WaylandProxies.hpp"

namespace waypointer::linux_platform {

namespace {

// The listeners are all added with `this` as their data, so the object has to stay at its address
// while its proxies live.
WaylandSeat& self(void* data) {
    return *static_cast<WaylandSeat*>(data);
}

}  // namespace

const wl_seat_listener WaylandSeat::seatListener = {
    .capabilities = [](void* data, wl_seat*,
                       uint32_t capabilities) { self(data).capabilitiesChanged(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

// Scrolling selects nothing in the panel, so the axis events are dropped.
const wl_pointer_listener WaylandSeat::pointerListener = {
    .enter =
        [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            // Kept even when no listener is set. Motion events carry no serial, and that of a
            // leave is not taken.
            self(data).lastInputSerial_ = serial;
            // libwayland passes a null surface when the surface was destroyed on this side while
            // the event was still on its way.
            if (auto* listener = self(data).listener_; listener && surface) {
                listener->pointerEntered(surface, serial, pointOf(x, y));
            }
        },
    .leave =
        [](void* data, wl_pointer*, uint32_t, wl_surface* surface) {
            if (auto* listener = self(data).listener_; listener && surface) {
                listener->pointerLeft(surface);
            }
        },
    .motion =
        [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            if (auto* listener = self(data).listener_) {
                listener->pointerMoved(pointOf(x, y));
            }
        },
    .button =
        [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
            self(data).lastInputSerial_ = serial;
            if (auto* listener = self(data).listener_) {
                listener->buttonChanged(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
            }
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

// Keys are not read: sway keeps the keys that matched one of its bindings to itself, while
// the modifier state always arrives.
const wl_keyboard_listener WaylandSeat::keyboardListener = {
    .keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd,
                 uint32_t size) { self(data).readKeymap(format, fd, size); },
    .enter =
        [](void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
            self(data).lastInputSerial_ = serial;
            self(data).keyboardEntering_ = true;
        },
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    .key = [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t,
              uint32_t) { self(data).lastInputSerial_ = serial; },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched,
           uint32_t locked, uint32_t group) {
            WaylandSeat& seat = self(data);
            seat.lastInputSerial_ = serial;
            // Reads and clears the mark in one step: after an enter, the first modifiers event is
            // passed on as entering and the second as a change.
            const bool entering = std::exchange(seat.keyboardEntering_, false);
            const std::uint64_t flags = seat.modifiers_.flagsFor(depressed, latched, locked, group);
            if (seat.listener_) {
                seat.listener_->modifiersChanged(flags, entering);
            }
        },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

WaylandSeat::WaylandSeat(wl_seat* seat) : seat_(seat) {
    wl_seat_add_listener(seat_, &seatListener, this);
}

WaylandSeat::~WaylandSeat() {
    // Announcing no capabilities releases the pointer and keyboard the same way as unplugging
    // them, before the seat they came from goes.
    capabilitiesChanged(0);
    releaseOrDestroy(seat_, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release, wl_seat_destroy);
}

// Compares the announced bits with the proxies already held, so a repeated event changes nothing.
// If a pointer is held and only the keyboard bit arrives, the pointer is released and a keyboard
// is created unless there is one.
void WaylandSeat::capabilitiesChanged(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &pointerListener, this);
    } else if (!pointer && pointer_) {
        releaseOrDestroy(pointer_, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release,
                         wl_pointer_destroy);
        pointer_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
    } else if (!keyboard && keyboard_) {
        releaseOrDestroy(keyboard_, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release,
                         wl_keyboard_destroy);
        keyboard_ = nullptr;
    }
}

// The keymap is shared read-only and may be larger than the text it holds: xkbcommon reads
// up to the terminating zero.
void WaylandSeat::readKeymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // The protocol requires a private mapping from seat version 7 on; a shared one may be
        // refused.
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            modifiers_.setKeymap(static_cast<const char*>(text));
            // The text can be unmapped at once because xkbcommon has compiled it into a keymap of
            // its own.
            munmap(text, size);
        }
    }
    // The event hands the descriptor over to the client, so it is closed even when the keymap was
    // not read; otherwise each keymap event would leak one.
    close(fd);
}

}  // namespace waypointer::linux_platform
