#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ObserverList.hpp"
#include "platform/Log.hpp"
#include "wayland/WaylandOutput.hpp"
#include "wayland/WaylandProtocols.hpp"
#include "wayland/WaylandSeat.hpp"

namespace waypointer::linux_platform {

// A connection of our own to the Wayland compositor, beside the one Qt keeps for its windows:
// Qt offers no layer-shell surfaces, so the panel speaks the protocols itself. It binds the
// globals the panel needs, keeps the outputs and the seat, and reads its events on Qt's event
// loop. Main thread only; a broken connection is logged once and goes quiet.
class WaylandDisplay {
public:
    // Connects to the compositor WAYLAND_DISPLAY names (or `name`) and waits until it has
    // announced its globals, outputs and seat.
    explicit WaylandDisplay(Log& log, const char* name = nullptr);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    bool isConnected() const { return display_ != nullptr && !broken_; }
    // The interfaces the panel needs that the compositor does not offer, by protocol name.
    std::vector<std::string> missingGlobals() const;
    // What to tell the user at start when the panel cannot work here; none when it can.
    std::optional<std::string> unsupportedReason() const;

    wl_display* get() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_subcompositor* subcompositor() const { return subcompositor_; }
    wl_shm* shm() const { return shm_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    // Absent on compositors without drag and drop.
    wl_data_device_manager* dataDeviceManager() const { return dataDeviceManager_; }
    WaylandSeat* seat() const { return seat_.get(); }
    const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return outputs_; }
    // Binds a global the display leaves to others (at most at `version`); none when the
    // compositor offers none, or only one older than `oldest`. Its first events come with the
    // next dispatch, so the caller adds its listener before returning to the loop.
    void* bindGlobal(const wl_interface& interface, std::uint32_t version,
                     std::uint32_t oldest = 1);
    // Called when an output comes, goes or changes its place, size or scale.
    Subscription addOutputsObserver(std::function<void()> observer);

    // Sends what is queued; the event loop does this too before it sleeps.
    void flush();
    // Waits until the compositor has handled every request sent so far, and dispatches the
    // events it sent meanwhile. False once the connection is broken.
    bool roundtrip();

private:
    static const wl_registry_listener registryListener;
    void globalAdded(std::uint32_t name, const char* interface, std::uint32_t version);
    void globalRemoved(std::uint32_t name);
    void outputsChanged();
    void readEvents();
    void dispatchPending();
    bool checkConnection();

    Log& log_;
    wl_display* display_ = nullptr;
    bool broken_ = false;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
    wl_data_device_manager* dataDeviceManager_ = nullptr;
    std::unique_ptr<WaylandSeat> seat_;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    struct OtherGlobal {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };
    std::vector<OtherGlobal> otherGlobals_;
    ObserverList<std::function<void()>> outputsObservers_;
    std::unique_ptr<QSocketNotifier> readable_;
    // Enabled only while the socket was full at a flush.
    std::unique_ptr<QSocketNotifier> writable_;
    QMetaObject::Connection beforeSleep_;
};

}  // namespace waypointer::linux_platform
