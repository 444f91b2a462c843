/*
 * Lists the input subsystem through libudev and copies each device into a plain InputDevice, so
 * that callers need not manage udev references.
 */
#include "touchpad/UdevInputDevices.hpp"

#include <libudev.h>

namespace waypointer::linux_platform {

namespace {

// libudev returns null for a missing value, from which a std::string must not be built; it becomes
// an empty string.
std::string text(const char* value) {
    return value ? value : "";
}

}  // namespace

UdevInputDevices::UdevInputDevices() : udev_(udev_new()) {}

UdevInputDevices::~UdevInputDevices() {
    if (udev_) {
        udev_unref(udev_);
    }
}

// Everything is copied, so the result outlives the device, whose reference stays with the caller.
InputDevice UdevInputDevices::describe(udev_device* device) {
    InputDevice described{
        text(udev_device_get_sysname(device)), text(udev_device_get_devnode(device)), {}};
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
        described.properties[text(udev_list_entry_get_name(entry))] =
            text(udev_list_entry_get_value(entry));
    }
    return described;
}

std::vector<InputDevice> UdevInputDevices::inputDevices() {
    std::vector<InputDevice> devices;
    if (!udev_) {
        return devices;
    }
    udev_enumerate* enumerate = udev_enumerate_new(udev_);
    if (!enumerate) {
        return devices;
    }
    udev_enumerate_add_match_subsystem(enumerate, "input");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        // A device can vanish between the scan and this lookup; it then yields null and is
        // skipped.
        if (udev_device* device =
                udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry))) {
            devices.push_back(describe(device));
            udev_device_unref(device);
        }
    }
    // The entries and their names belong to the enumeration, so it is released only after the
    // loop.
    udev_enumerate_unref(enumerate);
    return devices;
}

}  // namespace waypointer::linux_platform
