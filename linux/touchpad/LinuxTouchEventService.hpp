#pragma once

#include <QSocketNotifier>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/TouchEvents.hpp"
#include "touchpad/EvdevTouchpad.hpp"

struct udev_monitor;

namespace waypointer {
class Log;
}

namespace waypointer::linux_platform {

class UdevInputDevices;

// The touches of every touchpad, read from their event devices while anyone listens. udev
// finds the touchpads and reports those plugged in or removed later.
class LinuxTouchEventService : public TouchEventService {
public:
    LinuxTouchEventService(UdevInputDevices& devices, Log& log);
    ~LinuxTouchEventService() override;
    LinuxTouchEventService(const LinuxTouchEventService&) = delete;
    LinuxTouchEventService& operator=(const LinuxTouchEventService&) = delete;

    Subscription addTouchMonitor(Handler handler) override;
    void reopenDevices() override;

    std::size_t openTouchpadCount() const { return touchpads_.size(); }

private:
    void start();
    void stop();
    void openTouchpads();
    void openTouchpad(const std::string& devnode);
    void startHotPlug();
    void hotPlugEvent();
    void deliver(const TouchFrame& frame);

    UdevInputDevices& devices_;
    Log& log_;
    ObserverList<Handler> monitors_;
    std::map<std::string, std::unique_ptr<EvdevTouchpad>> touchpads_;
    // Touchpads whose problem was logged, so that a retry does not log it again.
    std::set<std::string> reported_;
    udev_monitor* hotPlug_ = nullptr;
    std::unique_ptr<QSocketNotifier> hotPlugNotifier_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace waypointer::linux_platform
