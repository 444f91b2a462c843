#include "x11/XInputEventMonitorService.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "x11/XModifierMasks.hpp"
#include "x11/XcbXkb.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr std::uint32_t rawPointerEvents = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                           XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                                           XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;

// Wheels and touchpads also report scrolling as raw motion, on axes other than x and y.
bool movesPointer(const xcb_input_raw_motion_event_t* event) {
    // Bits 0 and 1 of the first mask word stand for x and y, so a scroll that reports only axis 3
    // (0b1000) is ignored. The length counts mask words and is tested first, since with none there
    // is no word to read.
    constexpr std::uint32_t xAndYAxes = 0b11;
    return event->valuators_len > 0 &&
           (xcb_input_raw_button_press_valuator_mask(event)[0] & xAndYAxes) != 0;
}

double fromFixed(const xcb_input_fp3232_t& value) {
    return static_cast<double>(value.integral) + static_cast<double>(value.frac) / 4294967296.0;
}

// Reads the pointer once (raw events carry no position) and compares it with the geometry Qt
// keeps for our windows, rather than walking the server's window tree round trip by round trip.
// Another app's window stacked above ours at that spot still counts as ours.
bool pointerIsOverOwnWindow() {
    const QPoint position = QCursor::pos();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow* window) {
        // A hidden window still has a geometry, and a window transparent for input lets clicks
        // through to whatever is below, so neither may claim the pointer.
        return window->isVisible() && window->type() != Qt::Desktop &&
               !window->flags().testFlag(Qt::WindowTransparentForInput) &&
               window->geometry().contains(position);
    });
}

// Qt has no focus window while the keyboard focus is in another application.
MonitorScope keyboardScope() {
    return QGuiApplication::focusWindow() != nullptr ? MonitorScope::local : MonitorScope::global;
}

}  // namespace

XInputEventMonitorService::XInputEventMonitorService(XcbConnection& connection, Log& log)
    : connection_(connection), mapping_(connection) {
    if (const auto problem = startListening()) {
        log.write(LogLevel::error, "Input monitoring is off: " + *problem);
        return;
    }
    listener_ =
        connection_.addEventListener([this](const xcb_generic_event_t* event) { handle(event); });
}

XInputEventMonitorService::~XInputEventMonitorService() = default;

Subscription XInputEventMonitorService::addGlobalMonitor(EventMask mask, GlobalHandler handler) {
    return monitors_.add(MonitorScope::global, mask, std::move(handler));
}

Subscription XInputEventMonitorService::addLocalMonitor(EventMask mask, LocalHandler handler) {
    // Wrapping an empty handler in the lambda below would make it look callable, and calling it
    // would throw.
    if (!handler) {
        return monitors_.add(MonitorScope::local, mask, nullptr);
    }
    // We only listen, so the window gets the event whatever the handler returns.
    return monitors_.add(
        MonitorScope::local, mask,
        [handler = std::move(handler)](const OptionalEvent& event) { handler(event); });
}

void XInputEventMonitorService::rearm() {
    if (listener_.isActive()) {
        mapping_.reload();
        (void)startListening();
    }
}

std::optional<std::string> XInputEventMonitorService::startListening() {
    if (!connection_.isConnected()) {
        return "no connection to the X server";
    }
    if (!selectRawPointerEvents()) {
        return "the X server offers no XInput 2.2 raw events";
    }
    if (!selectModifierStateEvents() || !mapping_.watchChanges()) {
        return "the X server offers no XKB modifier state";
    }
    readModifierState();
    return std::nullopt;
}

bool XInputEventMonitorService::selectRawPointerEvents() {
    xcb_connection_t* x = connection_.get();
    const auto* extension = xcb_get_extension_data(x, &xcb_input_id);
    if (extension == nullptr || !extension->present) {
        return false;
    }
    const auto version =
        connection_.reply(xcb_input_xi_query_version_reply, xcb_input_xi_query_version(x, 2, 2));
    if (!version || std::pair(version->major_version, version->minor_version) <
                        std::pair<std::uint16_t, std::uint16_t>(2, 2)) {
        return false;
    }
    struct Mask {
        xcb_input_event_mask_t header;
        std::uint32_t bits;
    };
    Mask masks[] = {{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, rawPointerEvents},
                    {{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY}};
    // The masks are laid out one after the other, as the request carries them.
    static_assert(sizeof(Mask) == sizeof(xcb_input_event_mask_t) + sizeof(std::uint32_t));
    if (!connection_.check(
            xcb_input_xi_select_events_checked(x, connection_.rootWindow(), 2, &masks[0].header))) {
        return false;
    }
    inputOpcode_ = extension->major_opcode;
    return true;
}

// Only the modifier-state part: the other parts of the state (pointer buttons, groups) would
// wake us for nothing.
bool XInputEventMonitorService::selectModifierStateEvents() {
    xcb_connection_t* x = connection_.get();
    const auto* extension = xcb_get_extension_data(x, &xcb_xkb_id);
    if (extension == nullptr || !extension->present) {
        return false;
    }
    // XKB has to be enabled for this connection before its other requests are accepted.
    const auto use =
        connection_.reply(xcb_xkb_use_extension_reply,
                          xcb_xkb_use_extension(x, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION));
    if (!use || !use->supported) {
        return false;
    }
    xcb_xkb_select_events_details_t details{};
    // The first field names the parts to change and the second their new values, so the same bit
    // in both switches modifier state on.
    details.affectState = XCB_XKB_STATE_PART_MODIFIER_STATE;
    details.stateDetails = XCB_XKB_STATE_PART_MODIFIER_STATE;
    if (!connection_.check(xcb_xkb_select_events_aux_checked(
            x, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0, &details))) {
        return false;
    }
    // All XKB events share this one event number; handle() tells them apart by xkbType.
    xkbFirstEvent_ = extension->first_event;
    return true;
}

// Modifiers already held (or caps lock already on) when we start count from the first event.
void XInputEventMonitorService::readModifierState() {
    const auto state = connection_.reply(
        xcb_xkb_get_state_reply, xcb_xkb_get_state(connection_.get(), XCB_XKB_ID_USE_CORE_KBD));
    if (state) {
        xModifiers_ = state->mods;
        modifierFlags_ = mapping_.modifierMasks().modifierFlagsFor(state->mods);
    }
}

void XInputEventMonitorService::handle(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (mapping_.reloadOnChange(event)) {
        // The modifiers held may stand for other flags in the new map. The last state heard
        // is read again rather than the server's state now, which would overtake the state
        // notifications still queued.
        handleModifierState(xModifiers_);
    } else if (type == XCB_GE_GENERIC) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension == inputOpcode_) {
            handleRawPointerEvent(
                reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event));
        }
    } else if (type == xkbFirstEvent_) {
        const auto* xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
            handleModifierState(xkb->mods);
        }
    }
}

void XInputEventMonitorService::handleRawPointerEvent(
    const xcb_input_raw_button_press_event_t* event) {
    switch (event->event_type) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            handleButton(event->detail, event->sourceid, true);
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            handleButton(event->detail, event->sourceid, false);
            break;
        case XCB_INPUT_RAW_MOTION:
            handleMotion(event);
            break;
        case XCB_INPUT_HIERARCHY:
            relativeDevices_.clear();
            break;
        default:
            break;
    }
}

void XInputEventMonitorService::handleButton(std::uint32_t xButton,
                                             RawPointerTranslator::Device device, bool pressed) {
    // Asked before the translator records the press, after which a button would always be held.
    const bool firstPress = pressed && !pointer_.anyButtonHeld();
    const OptionalEvent event =
        pressed ? pointer_.press(xButton, device) : pointer_.release(xButton, device);
    // Wheel buttons, a second device pressing a held button and unmatched releases end here and
    // leave the scope as it is.
    if (!event) {
        return;
    }
    // On a first press no scope is stored yet, so this looks at the windows. A press over our
    // window that is dragged outside and released there stays local throughout.
    const MonitorScope scope = pointerScope();
    if (firstPress) {
        pressScope_ = scope;
    }
    deliverPointerEvent(*event, scope);
    // Cleared only after the last up was delivered. With left and right held, releasing left keeps
    // the scope for right.
    if (!pointer_.anyButtonHeld()) {
        pressScope_.reset();
    }
}

void XInputEventMonitorService::handleMotion(const xcb_input_raw_motion_event_t* event) {
    if (!movesPointer(event)) {
        return;
    }
    Event motion = pointer_.motion();
    // Motion is frequent; find where the pointer is only when someone listens.
    if (monitors_.wants(motion.type)) {
        motion.motion = motionOf(event);
        deliverPointerEvent(motion, pointerScope());
    }
}

// The values after acceleration, as the pointer moves by them, though a screen's edge stops
// it: in device pixels, y growing downwards.
std::optional<Offset> XInputEventMonitorService::motionOf(
    const xcb_input_raw_motion_event_t* event) {
    if (!movesRelatively(event->sourceid)) {
        return std::nullopt;
    }
    const std::uint32_t axes = xcb_input_raw_button_press_valuator_mask(event)[0];
    const xcb_input_fp3232_t* values = xcb_input_raw_button_press_axisvalues(event);
    // The values come in the order of the axes, one for each axis the mask names.
    double dx = 0;
    double dy = 0;
    int index = 0;
    if ((axes & 0b01) != 0) {
        dx = fromFixed(values[index++]);
    }
    if ((axes & 0b10) != 0) {
        dy = fromFixed(values[index]);
    }
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return Offset{dx / ratio, -dy / ratio};
}

bool XInputEventMonitorService::movesRelatively(std::uint16_t device) {
    if (const auto known = relativeDevices_.find(device); known != relativeDevices_.end()) {
        return known->second;
    }
    bool relative = false;
    if (const auto info = connection_.reply(xcb_input_xi_query_device_reply,
                                            xcb_input_xi_query_device(connection_.get(), device));
        info && info->num_infos > 0) {
        const xcb_input_xi_device_info_t* deviceInfo =
            xcb_input_xi_query_device_infos_iterator(info.get()).data;
        for (auto classes = xcb_input_xi_device_info_classes_iterator(deviceInfo); classes.rem;
             xcb_input_device_class_next(&classes)) {
            if (classes.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR) {
                continue;
            }
            const auto* valuator =
                reinterpret_cast<const xcb_input_valuator_class_t*>(classes.data);
            if (valuator->number == 0) {
                relative = valuator->mode == XCB_INPUT_VALUATOR_MODE_RELATIVE;
            }
        }
    }
    relativeDevices_[device] = relative;
    return relative;
}

void XInputEventMonitorService::handleModifierState(std::uint8_t xModifiers) {
    xModifiers_ = xModifiers;
    const std::uint64_t flags = mapping_.modifierMasks().modifierFlagsFor(xModifiers);
    // Modifiers without a flag of their own (NumLock, AltGr) change nothing we report.
    if (flags == modifierFlags_) {
        return;
    }
    modifierFlags_ = flags;
    monitors_.deliver(Event{EventType::flagsChanged, flags, 0}, keyboardScope());
}

void XInputEventMonitorService::deliverPointerEvent(Event event, MonitorScope scope) {
    // The translator leaves the flags at 0; they are filled in on this copy.
    event.modifierFlags = modifierFlags_;
    monitors_.deliver(event, scope);
}

MonitorScope XInputEventMonitorService::pointerScope() const {
    // While a button is held the stored scope wins, which also saves looking up the pointer for
    // every drag.
    if (pressScope_) {
        return *pressScope_;
    }
    return pointerIsOverOwnWindow() ? MonitorScope::local : MonitorScope::global;
}

}  // namespace waypointer::linux_platform
