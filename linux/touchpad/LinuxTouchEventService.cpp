/*
 * Fans touch frames from the open touchpads out to the registered monitors, and holds devices open
 * only while there is a monitor. The first monitor triggers start(), which sets up the udev
 * monitor and opens the touchpads present; cancelling the last one triggers stop(). Frames then
 * run from an EvdevTouchpad through deliver() to each handler. The map touchpads_ is keyed by
 * device node, and reported_ remembers nodes whose failure was already logged.
 */
#include "touchpad/LinuxTouchEventService.hpp"

#include <libudev.h>

#include <cstring>

#include "platform/Log.hpp"
#include "touchpad/TouchpadSelection.hpp"
#include "touchpad/UdevInputDevices.hpp"

namespace waypointer::linux_platform {

LinuxTouchEventService::LinuxTouchEventService(UdevInputDevices& devices, Log& log)
    : devices_(devices), log_(log) {}

LinuxTouchEventService::~LinuxTouchEventService() {
    stop();
}

Subscription LinuxTouchEventService::addTouchMonitor(Handler handler) {
    auto monitor = std::make_shared<Subscription>(monitors_.add(std::move(handler)));
    if (monitors_.size() == 1) {
        start();
    }
    // The subscription may outlive the service, so it holds only a weak reference to alive_ and
    // skips stop() once that has expired. The monitor has to be cancelled first, or the count
    // could not reach zero here.
    return Subscription([this, alive = std::weak_ptr<bool>(alive_), monitor] {
        monitor->cancel();
        if (alive.lock() && monitors_.size() == 0) {
            stop();
        }
    });
}

void LinuxTouchEventService::reopenDevices() {
    if (monitors_.size() == 0) {
        return;
    }
    // Clearing first closes even touchpads that still read well; openTouchpad() would otherwise
    // keep those as they are.
    touchpads_.clear();
    openTouchpads();
}

void LinuxTouchEventService::start() {
    // Listening begins before the scan, so a touchpad plugged in between the two is not missed. If
    // it turns up in both, openTouchpad() leaves the one already open alone.
    startHotPlug();
    openTouchpads();
    if (touchpads_.empty() && reported_.empty()) {
        log_.write(LogLevel::info,
                   "No touchpad found: the touchpad gesture works once one is connected");
    }
}

void LinuxTouchEventService::stop() {
    // The notifier watches the udev monitor's descriptor, so it goes before the monitor is
    // released. Calling stop() again does no harm, which the destructor relies on.
    hotPlugNotifier_.reset();
    if (hotPlug_) {
        udev_monitor_unref(hotPlug_);
        hotPlug_ = nullptr;
    }
    touchpads_.clear();
}

void LinuxTouchEventService::openTouchpads() {
    for (const std::string& devnode : touchpadDevnodes(devices_.inputDevices())) {
        openTouchpad(devnode);
    }
}

void LinuxTouchEventService::openTouchpad(const std::string& devnode) {
    // A touchpad whose reading failed stays in the map until it is replaced below, so presence
    // alone is not enough to skip opening.
    if (const auto open = touchpads_.find(devnode);
        open != touchpads_.end() && open->second->isReadable()) {
        return;
    }
    auto opened = EvdevTouchpad::open(devnode, [this](const TouchFrame& frame) { deliver(frame); });
    if (!opened.touchpad) {
        if (reported_.insert(devnode).second) {
            log_.write(LogLevel::error,
                       "Cannot read the touchpad " + devnode + ": " + opened.problem);
        }
        return;
    }
    // Once a node has opened, a later failure is news again and gets logged.
    reported_.erase(devnode);
    touchpads_[devnode] = std::move(opened.touchpad);
}

// Without udev's event source (in a container, say) the touchpads present at start are all
// there are.
void LinuxTouchEventService::startHotPlug() {
    if (!devices_.context()) {
        return;
    }
    hotPlug_ = udev_monitor_new_from_netlink(devices_.context(), "udev");
    if (!hotPlug_ ||
        udev_monitor_filter_add_match_subsystem_devtype(hotPlug_, "input", nullptr) < 0 ||
        udev_monitor_enable_receiving(hotPlug_) < 0) {
        if (hotPlug_) {
            udev_monitor_unref(hotPlug_);
            hotPlug_ = nullptr;
        }
        log_.write(LogLevel::info, "Touchpads plugged in later are not noticed: no udev events");
        return;
    }
    hotPlugNotifier_ =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(hotPlug_), QSocketNotifier::Read);
    QObject::connect(hotPlugNotifier_.get(), &QSocketNotifier::activated,
                     [this] { hotPlugEvent(); });
}

void LinuxTouchEventService::hotPlugEvent() {
    udev_device* device = udev_monitor_receive_device(hotPlug_);
    if (!device) {
        return;
    }
    const char* action = udev_device_get_action(device);
    const InputDevice described = UdevInputDevices::describe(device);
    udev_device_unref(device);
    if (!action || !isTouchpadEventDevice(described)) {
        return;
    }
    if (std::strcmp(action, "remove") == 0) {
        touchpads_.erase(described.devnode);
        reported_.erase(described.devnode);
    } else if (std::strcmp(action, "add") == 0 || std::strcmp(action, "change") == 0) {
        openTouchpad(described.devnode);
    }
}

void LinuxTouchEventService::deliver(const TouchFrame& frame) {
    monitors_.forEach([&](const Handler& handler) { handler(frame); });
}

}  // namespace waypointer::linux_platform
