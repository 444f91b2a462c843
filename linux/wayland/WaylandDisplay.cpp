/*
 * Connects to the compositor, binds the globals the program uses and runs the connection on Qt's
 * loop. The constructor collects the globals and their first events with two roundtrips. After
 * that readEvents runs when the socket has data and dispatchPending before the loop sleeps; both
 * deliver queued events and then flush the requests made meanwhile. When a libwayland call fails,
 * checkConnection decides whether the connection is lost, and if so logs the reason and switches
 * the socket notifiers off.
 */
#include "wayland/WaylandDisplay.hpp"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace waypointer::linux_platform {

namespace {

// The highest versions whose events this program handles.
constexpr std::uint32_t compositorVersion = 4;
constexpr std::uint32_t seatVersion = 5;
constexpr std::uint32_t outputVersion = 3;
constexpr std::uint32_t layerShellVersion = 4;
constexpr std::uint32_t xdgOutputManagerVersion = 3;
constexpr std::uint32_t dataDeviceManagerVersion = 3;

// Binds at the lower of the two versions, since asking for more than is offered is a protocol
// error. With 4 wanted, an offer of 6 binds 4 and an offer of 3 binds 3. The caller must name the
// proxy type that matches the interface, as the cast can't check it.
template <typename Proxy>
Proxy* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<Proxy*>(
        wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

bool is(const char* interface, const wl_interface& wanted) {
    return std::strcmp(interface, wanted.name) == 0;
}

}  // namespace

const wl_registry_listener WaylandDisplay::registryListener = {
    .global =
        [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
            static_cast<WaylandDisplay*>(data)->globalAdded(name, interface, version);
        },
    .global_remove = [](void* data, wl_registry*,
                        uint32_t name) { static_cast<WaylandDisplay*>(data)->globalRemoved(name); },
};

WaylandDisplay::WaylandDisplay(Log& log, const char* name) : log_(log) {
    display_ = wl_display_connect(name);
    if (!display_) {
        log_.write(LogLevel::error, std::string("Cannot connect to the Wayland compositor: ") +
                                        std::strerror(errno));
        return;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    // The first answers name the globals; the second what the bound ones said at once (the
    // outputs' places and scales, the seat's devices).
    roundtrip();
    // The compositor chooses the order of its globals, so an output may have been announced before
    // the xdg-output manager, when globalAdded had only null to pass on. By now the manager is
    // bound if there is one.
    for (const auto& output : outputs_) {
        output->describeWith(xdgOutputManager_);
    }
    roundtrip();

    // The descriptor stays the display's own; the notifiers only watch it.
    const int fd = wl_display_get_fd(display_);
    readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would wake the loop without end.
    // flush enables it only while requests are waiting for room.
    writable_->setEnabled(false);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] { flush(); });
    // Requests made anywhere in the program reach the compositor before the loop sleeps, and
    // events queued by a roundtrip are not left waiting for the next wake-up.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        beforeSleep_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                        [this] { dispatchPending(); });
    }
}

WaylandDisplay::~WaylandDisplay() {
    // The callbacks and notifiers go first: they call into this object and watch a descriptor that
    // the disconnect closes.
    QObject::disconnect(beforeSleep_);
    readable_.reset();
    writable_.reset();
    if (!display_) {
        return;
    }
    // Outputs and the seat hold proxies of this connection, and these must be destroyed before it
    // is closed.
    outputs_.clear();
    seat_.reset();
    if (dataDeviceManager_) {
        wl_data_device_manager_destroy(dataDeviceManager_);
    }
    if (xdgOutputManager_) {
        zxdg_output_manager_v1_destroy(xdgOutputManager_);
    }
    if (layerShell_) {
        zwlr_layer_shell_v1_destroy(layerShell_);
    }
    if (shm_) {
        wl_shm_destroy(shm_);
    }
    if (subcompositor_) {
        wl_subcompositor_destroy(subcompositor_);
    }
    if (compositor_) {
        wl_compositor_destroy(compositor_);
    }
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// Names the interfaces the panel can't do without. The data device manager is not among them, so
// its absence doesn't make the compositor unsupported. Without a connection the list is empty,
// which doesn't mean that nothing is missing; unsupportedReason therefore tests the connection
// first.
std::vector<std::string> WaylandDisplay::missingGlobals() const {
    if (!display_) {
        return {};
    }
    std::vector<std::string> missing;
    const auto need = [&](bool present, const wl_interface& interface) {
        if (!present) {
            missing.emplace_back(interface.name);
        }
    };
    need(compositor_, wl_compositor_interface);
    need(subcompositor_, wl_subcompositor_interface);
    need(shm_, wl_shm_interface);
    need(seat_ != nullptr, wl_seat_interface);
    need(!outputs_.empty(), wl_output_interface);
    need(layerShell_, zwlr_layer_shell_v1_interface);
    need(xdgOutputManager_, zxdg_output_manager_v1_interface);
    return missing;
}

std::optional<std::string> WaylandDisplay::unsupportedReason() const {
    if (!display_) {
        return "Waypointer cannot connect to the Wayland compositor. Log in to an X11 session "
               "to use it.";
    }
    const auto missing = missingGlobals();
    if (missing.empty()) {
        return std::nullopt;
    }
    // A missing layer shell gets its own message even when other globals are missing too, because
    // this one can name compositors that would work.
    if (!layerShell_) {
        return "This Wayland compositor offers no layer-shell surfaces (zwlr_layer_shell_v1), "
               "which Waypointer's panel needs; GNOME and weston are such compositors. Log in to "
               "an X11 session (on GNOME, \"GNOME on Xorg\" at the login screen), or use a "
               "compositor that has them: sway, Hyprland, river, labwc, Wayfire or KDE Plasma.";
    }
    std::string names;
    for (const std::string& name : missing) {
        // The separator goes before every name but the first: "wl_shm, wl_seat".
        names += (names.empty() ? "" : ", ") + name;
    }
    return "This Wayland compositor lacks " + names +
           ", which Waypointer's panel needs. Log in to an X11 session to use it.";
}

Subscription WaylandDisplay::addOutputsObserver(std::function<void()> observer) {
    return outputsObservers_.add(std::move(observer));
}

// Runs for each global during the first roundtrip, and again whenever the compositor adds one
// later, such as an output plugged in. A seat after the first matches no branch of its own and
// ends up among the other globals.
void WaylandDisplay::globalAdded(std::uint32_t name, const char* interface, std::uint32_t version) {
    if (is(interface, wl_compositor_interface)) {
        compositor_ = bind<wl_compositor>(registry_, name, wl_compositor_interface, version,
                                          compositorVersion);
    } else if (is(interface, wl_subcompositor_interface)) {
        subcompositor_ =
            bind<wl_subcompositor>(registry_, name, wl_subcompositor_interface, version, 1);
    } else if (is(interface, wl_shm_interface)) {
        shm_ = bind<wl_shm>(registry_, name, wl_shm_interface, version, 1);
    } else if (is(interface, wl_seat_interface) && !seat_) {
        // One seat: the one the user's pointer and keyboard belong to on a desktop.
        seat_ = std::make_unique<WaylandSeat>(
            bind<wl_seat>(registry_, name, wl_seat_interface, version, seatVersion));
    } else if (is(interface, wl_output_interface)) {
        // The output keeps the registry's name for it, the only thing the compositor gives when
        // the output is removed.
        outputs_.push_back(std::make_unique<WaylandOutput>(
            bind<wl_output>(registry_, name, wl_output_interface, version, outputVersion), name,
            [this] { outputsChanged(); }));
        outputs_.back()->describeWith(xdgOutputManager_);
    } else if (is(interface, zwlr_layer_shell_v1_interface)) {
        layerShell_ = bind<zwlr_layer_shell_v1>(registry_, name, zwlr_layer_shell_v1_interface,
                                                version, layerShellVersion);
    } else if (is(interface, zxdg_output_manager_v1_interface)) {
        xdgOutputManager_ = bind<zxdg_output_manager_v1>(
            registry_, name, zxdg_output_manager_v1_interface, version, xdgOutputManagerVersion);
    } else if (is(interface, wl_data_device_manager_interface)) {
        dataDeviceManager_ = bind<wl_data_device_manager>(
            registry_, name, wl_data_device_manager_interface, version, dataDeviceManagerVersion);
    } else {
        // Not bound here, but remembered so that bindGlobal can bind it on request.
        otherGlobals_.push_back({name, interface, version});
    }
}

// Here `version` is the highest the caller can handle and `oldest` the lowest it accepts. With 16
// and 13, an offer of 18 binds 16, an offer of 14 binds 14, and an offer of 12 gives null. The
// proxy isn't kept here, so destroying it is up to the caller, before this connection closes.
void* WaylandDisplay::bindGlobal(const wl_interface& interface, std::uint32_t version,
                                 std::uint32_t oldest) {
    for (const OtherGlobal& global : otherGlobals_) {
        if (global.interface == interface.name && global.version >= oldest) {
            return wl_registry_bind(registry_, global.name, &interface,
                                    std::min(global.version, version));
        }
    }
    return nullptr;
}

void WaylandDisplay::globalRemoved(std::uint32_t name) {
    const auto output = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& candidate) {
        return candidate->globalName() == name;
    });
    if (output != outputs_.end()) {
        // The output is destroyed before the observers run, so they see the list without it and
        // must not use a pointer to it that they kept.
        outputs_.erase(output);
        outputsChanged();
    }
}

void WaylandDisplay::outputsChanged() {
    outputsObservers_.forEach([](const std::function<void()>& observer) { observer(); });
}

void WaylandDisplay::flush() {
    if (!isConnected()) {
        return;
    }
    // When the socket is full, libwayland keeps the unsent requests and reports EAGAIN. The write
    // notifier then calls this again once there is room, and a complete flush switches it off.
    if (wl_display_flush(display_) >= 0) {
        writable_->setEnabled(false);
    } else if (errno == EAGAIN) {
        writable_->setEnabled(true);
    } else {
        checkConnection();
    }
}

// Blocks until the compositor has handled all requests made so far. Events that arrive meanwhile
// are dispatched, so listeners can run inside this call.
bool WaylandDisplay::roundtrip() {
    if (!isConnected()) {
        return false;
    }
    if (wl_display_roundtrip(display_) < 0) {
        return checkConnection();
    }
    return true;
}

// Reads only when the socket is readable, so reading never blocks the loop.
void WaylandDisplay::readEvents() {
    if (!isConnected()) {
        return;
    }
    // libwayland refuses to prepare a read while events are still queued, so these are dispatched
    // until the queue is empty. A prepared read must then be carried out, which is why nothing
    // comes between this loop and the read.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            checkConnection();
            return;
        }
    }
    if (wl_display_read_events(display_) < 0) {
        checkConnection();
        return;
    }
    // The read only queues the events; their listeners run here.
    dispatchPending();
}

void WaylandDisplay::dispatchPending() {
    if (!isConnected()) {
        return;
    }
    if (wl_display_dispatch_pending(display_) < 0) {
        checkConnection();
        return;
    }
    // Listeners often make requests in answer to events, and these go out now.
    flush();
}

bool WaylandDisplay::checkConnection() {
    const int error = wl_display_get_error(display_);
    // No recorded error means that the connection still stands, even though a call failed.
    if (error == 0) {
        return true;
    }
    broken_ = true;
    // During the constructor's roundtrips there are no notifiers yet; later both exist. A broken
    // socket can stay readable, which would wake the loop again and again.
    if (readable_) {
        readable_->setEnabled(false);
        writable_->setEnabled(false);
    }
    std::string reason = std::strerror(error);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    // For a protocol error the error number says only that there was one. The interface tells
    // more, and it stays null for other failures, which keep the system's text.
    if (const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        interface) {
        reason = "protocol error " + std::to_string(code) + " on " + interface->name;
    }
    log_.write(LogLevel::error, "The connection to the Wayland compositor broke: " + reason);
    return false;
}

}  // namespace waypointer::linux_platform
