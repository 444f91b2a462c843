#pragma once

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <map>
#include <optional>
#include <string>

#include "platform/EventMonitorService.hpp"
#include "platform/Log.hpp"
#include "x11/EventMonitorRegistry.hpp"
#include "x11/RawPointerTranslator.hpp"
#include "x11/XcbConnection.hpp"
#include "x11/XcbKeyboardMapping.hpp"

namespace waypointer::linux_platform {

// Input monitors over XInput2 raw events on the root window and XKB modifier state: listen
// only, nothing is grabbed. Alt and Super are the modifiers the server's modifier map puts
// their keys on, followed through keymap changes. Raw events cover every window, ours included, so
// each event goes to exactly one kind of monitor: the local ones when it belongs to one of our
// windows (the pointer is over it, or it has keyboard focus), the global ones otherwise. Without
// XInput 2.2 or XKB on the server it logs one line and delivers nothing. The connection must
// outlive the service.
class XInputEventMonitorService : public EventMonitorService {
public:
    XInputEventMonitorService(XcbConnection& connection, Log& log);
    ~XInputEventMonitorService() override;
    XInputEventMonitorService(const XInputEventMonitorService&) = delete;
    XInputEventMonitorService& operator=(const XInputEventMonitorService&) = delete;

    Subscription addGlobalMonitor(EventMask mask, GlobalHandler handler) override;
    Subscription addLocalMonitor(EventMask mask, LocalHandler handler) override;
    // Selects the events again and rereads the modifier map and the held modifiers: the server
    // may have dropped the selection while the system slept, and keys may have changed
    // meanwhile.
    void rearm();

private:
    // Selects the events and reads the modifiers already held; the reason when it cannot.
    std::optional<std::string> startListening();
    bool selectRawPointerEvents();
    bool selectModifierStateEvents();
    void readModifierState();

    void handle(const xcb_generic_event_t* event);
    void handleRawPointerEvent(const xcb_input_raw_button_press_event_t* event);
    void handleButton(std::uint32_t xButton, RawPointerTranslator::Device device, bool pressed);
    void handleMotion(const xcb_input_raw_motion_event_t* event);
    std::optional<Offset> motionOf(const xcb_input_raw_motion_event_t* event);
    bool movesRelatively(std::uint16_t device);
    void handleModifierState(std::uint8_t xModifiers);
    void deliverPointerEvent(Event event, MonitorScope scope);
    MonitorScope pointerScope() const;

    XcbConnection& connection_;
    XcbKeyboardMapping mapping_;
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    // The X modifiers last heard held, and the flags they stand for.
    std::uint8_t xModifiers_ = 0;
    std::uint64_t modifierFlags_ = 0;
    RawPointerTranslator pointer_;
    // Where the held buttons went down: their drags and ups go to the same kind of monitor,
    // as the window that got the press keeps the pointer until the last release.
    std::optional<MonitorScope> pressScope_;
    // Per source device, whether its x and y axes report motion rather than places (a tablet,
    // a touch screen); read on first use, forgotten when devices come and go.
    std::map<std::uint16_t, bool> relativeDevices_;
    EventMonitorRegistry monitors_;
    Subscription listener_;
};

}  // namespace waypointer::linux_platform
