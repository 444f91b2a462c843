#pragma once

#include <QPointF>
#include <cstdint>

#include "wayland/WaylandProtocols.hpp"
#include "wayland/XkbModifiers.hpp"

namespace waypointer::linux_platform {

// The seat's pointer and keyboard, as far as they reach this program's surfaces: the
// compositor sends input only to the surface under the pointer or with the keyboard focus.
// Its events go to one listener; positions are in the entered surface's coordinates.
class WaylandSeat {
public:
    class Listener {
    public:
        virtual void pointerEntered(wl_surface* surface, std::uint32_t serial,
                                    const QPointF& position) = 0;
        virtual void pointerLeft(wl_surface* surface) = 0;
        virtual void pointerMoved(const QPointF& position) = 0;
        // `button` is the evdev code (BTN_LEFT ...).
        virtual void buttonChanged(std::uint32_t button, bool pressed) = 0;
        // ModifierFlag bits; sent when the keyboard enters one of our surfaces (`entering`:
        // the keys held then, not a change), then at each change while it stays.
        virtual void modifiersChanged(std::uint64_t flags, bool entering) = 0;

    protected:
        ~Listener() = default;
    };

    explicit WaylandSeat(wl_seat* seat);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    wl_seat* get() const { return seat_; }
    // None while the seat has no pointing device.
    wl_pointer* pointer() const { return pointer_; }
    void setListener(Listener* listener) { listener_ = listener; }
    // The serial of the latest input event that reached one of our surfaces, which the
    // compositor weighs requests made for the user by; 0 before the first.
    std::uint32_t lastInputSerial() const { return lastInputSerial_; }

private:
    static const wl_seat_listener seatListener;
    static const wl_pointer_listener pointerListener;
    static const wl_keyboard_listener keyboardListener;
    void capabilitiesChanged(std::uint32_t capabilities);
    void readKeymap(std::uint32_t format, int fd, std::uint32_t size);

    wl_seat* seat_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    XkbModifiers modifiers_;
    Listener* listener_ = nullptr;
    std::uint32_t lastInputSerial_ = 0;
    // The compositor follows a keyboard's enter with the modifier state at once.
    bool keyboardEntering_ = false;
};

}  // namespace waypointer::linux_platform
