#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/TouchEvents.hpp"
#include "touchpad/TouchFrameAssembler.hpp"

struct libevdev;

namespace waypointer::linux_platform {

// One touchpad's event device, read as the main loop finds it readable and turned into touch
// frames. Listen only: the device is never grabbed, so the pointer moves as always.
class EvdevTouchpad {
public:
    using FrameHandler = std::function<void(const TouchFrame&)>;

    // Why a device cannot be used, when it cannot.
    struct Opened {
        std::unique_ptr<EvdevTouchpad> touchpad;
        std::string problem;
    };
    static Opened open(const std::string& devnode, FrameHandler frames);

    ~EvdevTouchpad();
    EvdevTouchpad(const EvdevTouchpad&) = delete;
    EvdevTouchpad& operator=(const EvdevTouchpad&) = delete;

    const std::string& devnode() const { return devnode_; }
    // False once reading failed, as when the device was unplugged.
    bool isReadable() const { return readable_; }

private:
    EvdevTouchpad(std::string devnode, int fd, libevdev* device, FrameHandler frames);
    void readEvents();
    void deliver(const input_event& event);

    std::string devnode_;
    int fd_;
    libevdev* device_;
    FrameHandler frames_;
    TouchFrameAssembler assembler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool readable_ = true;
};

}  // namespace waypointer::linux_platform
