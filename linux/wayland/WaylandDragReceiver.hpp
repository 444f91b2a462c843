#pragma once

#include <QPointF>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Drag.hpp"
#include "wayland/WaylandDisplay.hpp"

namespace waypointer::linux_platform {

// Drags over this program's surfaces, through the seat's wl_data_device: a drag's events go to
// one listener, positions in the entered surface's coordinates. Only drags that carry a
// text/uri-list are taken, and only as copies.
class WaylandDragReceiver {
public:
    class Listener {
    public:
        virtual void dragEntered(wl_surface* surface, const QPointF& position) = 0;
        virtual void dragMoved(const QPointF& position) = 0;
        virtual void dragLeft() = 0;
        // The drag stays until `finishDrop`.
        virtual void dropped() = 0;

    protected:
        ~Listener() = default;
    };

    // Takes no drags on a compositor without drag and drop.
    explicit WaylandDragReceiver(WaylandDisplay& display);
    ~WaylandDragReceiver();
    WaylandDragReceiver(const WaylandDragReceiver&) = delete;
    WaylandDragReceiver& operator=(const WaylandDragReceiver&) = delete;

    void setListener(Listener* listener) { listener_ = listener; }
    // Answers the drag now over us: none refuses it, anything else takes its URI list as a
    // copy. Wayland has no link, and a source told "move" removes its items once the drop is
    // done, which is never right for a cell that opens them, and needless for a folder cell,
    // which moves them itself.
    void answer(DragOperation operation);
    // Reads the drag's URI list; `read` gets the whole text once the source has sent it, or
    // nothing when the drag goes first.
    void readUriList(std::function<void(const std::string&)> read);
    // Tells the source the drop is over.
    void finishDrop();

private:
    struct Offer {
        bool hasUriList = false;
        std::uint32_t sourceActions = 0;
    };

    static const wl_data_device_listener deviceListener;
    static const wl_data_offer_listener offerListener;
    void entered(std::uint32_t serial, wl_surface* surface, const QPointF& position,
                 wl_data_offer* offer);
    void endDrag();
    void forget(wl_data_offer* offer);
    void readSome();
    void stopReading();

    WaylandDisplay& display_;
    wl_data_device* device_ = nullptr;
    Listener* listener_ = nullptr;
    // Every offer the compositor introduced that is still alive, the clipboard's among them.
    std::map<wl_data_offer*, Offer> offers_;
    wl_data_offer* drag_ = nullptr;
    std::uint32_t enterSerial_ = 0;
    bool accepted_ = false;
    bool dropped_ = false;
    int readFd_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    std::string uriList_;
    std::function<void(const std::string&)> read_;
};

}  // namespace waypointer::linux_platform
