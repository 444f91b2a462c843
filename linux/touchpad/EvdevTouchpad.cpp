#include "touchpad/EvdevTouchpad.hpp"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace waypointer::linux_platform {

namespace {

AxisRange axisRange(libevdev* device, unsigned int code) {
    const input_absinfo* info = libevdev_get_abs_info(device, code);
    return info ? AxisRange{info->minimum, info->maximum, info->resolution} : AxisRange{};
}

bool isMultitouchPad(libevdev* device) {
    return libevdev_has_event_code(device, EV_ABS, ABS_MT_SLOT) &&
           libevdev_has_event_code(device, EV_ABS, ABS_MT_TRACKING_ID) &&
           libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_X) &&
           libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_Y);
}

}  // namespace

EvdevTouchpad::Opened EvdevTouchpad::open(const std::string& devnode, FrameHandler frames) {
    const int fd = ::open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {nullptr, std::strerror(errno)};
    }
    libevdev* device = nullptr;
    if (const int rc = libevdev_new_from_fd(fd, &device); rc < 0) {
        ::close(fd);
        return {nullptr, std::strerror(-rc)};
    }
    if (!isMultitouchPad(device)) {
        libevdev_free(device);
        ::close(fd);
        return {nullptr, "it reports no separate fingers"};
    }
    // Frame times must not jump with the wall clock: the gesture measures intervals.
    libevdev_set_clock_id(device, CLOCK_MONOTONIC);
    return {
        std::unique_ptr<EvdevTouchpad>(new EvdevTouchpad(devnode, fd, device, std::move(frames))),
        {}};
}

EvdevTouchpad::EvdevTouchpad(std::string devnode, int fd, libevdev* device, FrameHandler frames)
    : devnode_(std::move(devnode)),
      fd_(fd),
      device_(device),
      frames_(std::move(frames)),
      assembler_(TouchpadAxes{axisRange(device, ABS_MT_POSITION_X),
                              axisRange(device, ABS_MT_POSITION_Y),
                              libevdev_get_num_slots(device)}),
      notifier_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

EvdevTouchpad::~EvdevTouchpad() {
    notifier_.reset();
    libevdev_free(device_);
    ::close(fd_);
}

// After a SYN_DROPPED libevdev hands over, in sync mode, the events that bring the state up
// to date; reading then goes on as normal.
void EvdevTouchpad::readEvents() {
    unsigned int flag = LIBEVDEV_READ_FLAG_NORMAL;
    for (;;) {
        input_event event{};
        const int rc = libevdev_next_event(device_, flag, &event);
        if (rc == LIBEVDEV_READ_STATUS_SUCCESS || rc == LIBEVDEV_READ_STATUS_SYNC) {
            if (rc == LIBEVDEV_READ_STATUS_SYNC) {
                flag = LIBEVDEV_READ_FLAG_SYNC;
            }
            deliver(event);
        } else if (rc == -EAGAIN && flag == LIBEVDEV_READ_FLAG_SYNC) {
            flag = LIBEVDEV_READ_FLAG_NORMAL;
        } else if (rc == -EAGAIN || rc == -EINTR) {
            return;
        } else {
            // The device is gone (or broken): stop listening; it is closed when udev reports
            // its removal or the devices are opened anew.
            notifier_->setEnabled(false);
            readable_ = false;
            return;
        }
    }
}

void EvdevTouchpad::deliver(const input_event& event) {
    if (auto frame = assembler_.feed(event)) {
        frames_(*frame);
    }
}

}  // namespace waypointer::linux_platform
