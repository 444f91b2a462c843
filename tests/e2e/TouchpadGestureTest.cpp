/*
 * Plays a touchpad gesture through a kernel-level virtual device and checks that Waypointer
 * summons its panel and performs a cell. The device is described with libevdev and created through
 * uinput; the test then writes raw multitouch events, closing each frame with report. The pointer
 * itself is moved by xdotool. Where uinput cannot be used, the test is skipped.
 */
#include <gtest/gtest.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "WaypointerDesktop.hpp"

namespace waypointer::e2e {
namespace {

// A touchpad made through uinput: five slots over 100 × 60 mm, which udev marks as a
// touchpad like a real one.
class VirtualTouchpad {
public:
    VirtualTouchpad() {
        libevdev* device = libevdev_new();
        libevdev_set_name(device, "Waypointer test touchpad");
        libevdev_enable_property(device, INPUT_PROP_POINTER);
        libevdev_enable_property(device, INPUT_PROP_BUTTONPAD);
        for (const unsigned int key : {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP,
                                       BTN_TOOL_TRIPLETAP, BTN_TOOL_QUADTAP}) {
            libevdev_enable_event_code(device, EV_KEY, key, nullptr);
        }
        // The last number is the resolution in units per millimetre: 1000 / 10 gives 100 mm across
        // and 600 / 10 gives 60 mm down.
        const input_absinfo x{0, 0, 1000, 0, 0, 10}, y{0, 0, 600, 0, 0, 10};
        // Slots run from 0 to 4, which makes the five.
        const input_absinfo slots{0, 0, 4, 0, 0, 0}, ids{0, 0, 65535, 0, 0, 0};
        libevdev_enable_event_code(device, EV_ABS, ABS_X, &x);
        libevdev_enable_event_code(device, EV_ABS, ABS_Y, &y);
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_POSITION_X, &x);
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_POSITION_Y, &y);
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_SLOT, &slots);
        libevdev_enable_event_code(device, EV_ABS, ABS_MT_TRACKING_ID, &ids);
        // In managed mode libevdev opens /dev/uinput itself and closes it on destroy. On failure
        // uinput_ stays null, and send must not be called.
        created_ =
            libevdev_uinput_create_from_device(device, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput_) == 0;
        // The description is needed only for the creation; the uinput device lives on without it.
        libevdev_free(device);
    }
    ~VirtualTouchpad() {
        if (uinput_) {
            libevdev_uinput_destroy(uinput_);
        }
    }
    bool created() const { return created_; }

    void send(unsigned int type, unsigned int code, int value) {
        libevdev_uinput_write_event(uinput_, type, code, value);
    }
    // Events take effect as one frame at this report, so changes sent before it count as
    // simultaneous.
    void report() { send(EV_SYN, SYN_REPORT, 0); }
    // Later events apply to the slot selected first. An id of zero or more puts a finger down or
    // moves the one with that id; -1 lifts it, and a lifted finger has no position to send.
    void finger(int slot, int id, int x = 0) {
        send(EV_ABS, ABS_MT_SLOT, slot);
        send(EV_ABS, ABS_MT_TRACKING_ID, id);
        if (id >= 0) {
            send(EV_ABS, ABS_MT_POSITION_X, x);
            send(EV_ABS, ABS_MT_POSITION_Y, 300);
        }
    }

private:
    libevdev_uinput* uinput_ = nullptr;
    bool created_ = false;
};

class TouchpadGesture : public WaypointerDesktop {};

TEST_F(TouchpadGesture, RestingThreeFingersAndLiftingTwoSummonsAndTheLastPerforms) {
    if (!std::filesystem::exists("/dev/uinput")) {
        GTEST_SKIP() << "no /dev/uinput on this machine: a virtual touchpad cannot be made";
    }
    // Made before Waypointer starts, so the device is already there when it does.
    VirtualTouchpad touchpad;
    if (!touchpad.created()) {
        GTEST_SKIP() << "/dev/uinput cannot be written: a virtual touchpad cannot be made";
    }
    installFixtureApp("fixture-one", "FixtureOne");
    writePreferences(
        {{"mainReticleSpec", cellSet(0, {{"r", "fixture-one"}}).dump()}, {"restToOneTouches", 3}});
    startWaypointer();
    xdotool("mousemove 640 512");
    settle();

    // Three fingers land at x 300, 400 and 500, which is 30, 40 and 50 mm from the left edge.
    for (int slot = 0; slot < 3; ++slot) {
        touchpad.finger(slot, 100 + slot, 300 + 100 * slot);
    }
    touchpad.send(EV_KEY, BTN_TOUCH, 1);
    touchpad.send(EV_KEY, BTN_TOOL_TRIPLETAP, 1);
    touchpad.report();
    // Leaves the fingers resting for a moment, so that landing and lifting are apart in time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    touchpad.report();
    // Both fingers leave in the same frame, so the count goes from three straight to one.
    touchpad.finger(1, -1);
    touchpad.finger(2, -1);
    touchpad.send(EV_KEY, BTN_TOOL_TRIPLETAP, 0);
    touchpad.send(EV_KEY, BTN_TOOL_FINGER, 1);
    touchpad.report();
    // The same id 100 continues the first contact, now 1 mm further right, instead of starting a
    // new touch.
    touchpad.finger(0, 100, 310);
    touchpad.report();

    // The remaining finger steers through the pointer's own motion.
    xdotool("mousemove_relative 200 0");
    // The last finger may lift only once the panel is up, since that lift is what performs the
    // cell.
    waitFor([&] { return reticleVisible(); }, 10, "the panel to show");
    touchpad.finger(0, -1);
    touchpad.send(EV_KEY, BTN_TOUCH, 0);
    touchpad.send(EV_KEY, BTN_TOOL_FINGER, 0);
    touchpad.report();
    waitFor([&] { return startsOf("fixture-one") == 1; }, 10, "fixture-one to start");
}

}  // namespace
}  // namespace waypointer::e2e
