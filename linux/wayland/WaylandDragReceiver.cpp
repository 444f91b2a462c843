/*
 * Turns the seat's wl_data_device events into calls on one listener. Each offer is recorded as it
 * is introduced, its types and actions are gathered in offers_, and an enter event makes it the
 * current drag_, which the listener then answers. After a drop the offer stays alive so that the
 * listener can read its URI list through a pipe on Qt's event loop; finishDrop must follow to let
 * it go. Drags end through endDrag, which stops the reading and destroys the offer.
 */
#include "wayland/WaylandDragReceiver.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "wayland/WaylandProxies.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr char uriListType[] = "text/uri-list";

WaylandDragReceiver& self(void* data) {
    return *static_cast<WaylandDragReceiver*>(data);
}

}  // namespace

const wl_data_offer_listener WaylandDragReceiver::offerListener = {
    .offer =
        [](void* data, wl_data_offer* offer, const char* type) {
            if (std::strcmp(type, uriListType) == 0) {
                self(data).offers_[offer].hasUriList = true;
            }
        },
    .source_actions = [](void* data, wl_data_offer* offer,
                         uint32_t actions) { self(data).offers_[offer].sourceActions = actions; },
    .action = [](void*, wl_data_offer*, uint32_t) {},
};

const wl_data_device_listener WaylandDragReceiver::deviceListener = {
    .data_offer =
        [](void* data, wl_data_device*, wl_data_offer* offer) {
            // The offer's type and action events follow this one directly, so its record and
            // listener must be in place before this handler returns.
            self(data).offers_[offer] = Offer{};
            wl_data_offer_add_listener(offer, &offerListener, data);
        },
    .enter =
        [](void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y,
           wl_data_offer* offer) { self(data).entered(serial, surface, pointOf(x, y), offer); },
    .leave =
        [](void* data, wl_data_device*) {
            WaylandDragReceiver& receiver = self(data);
            // After a drop the drag stays until the drop is done.
            if (!receiver.dropped_) {
                receiver.endDrag();
            }
        },
    .motion =
        [](void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            WaylandDragReceiver& receiver = self(data);
            if (receiver.drag_ && receiver.listener_) {
                receiver.listener_->dragMoved(pointOf(x, y));
            }
        },
    .drop =
        [](void* data, wl_data_device*) {
            WaylandDragReceiver& receiver = self(data);
            if (receiver.drag_) {
                // Set before the listener hears of the drop, because it may call finishDrop from
                // within dropped(), and that does nothing while this is false.
                receiver.dropped_ = true;
                if (receiver.listener_) {
                    receiver.listener_->dropped();
                }
            }
        },
    // The clipboard is not ours to read.
    .selection =
        [](void* data, wl_data_device*, wl_data_offer* offer) {
            if (offer) {
                // Destroying the offer at once keeps clipboard offers from piling up in offers_.
                self(data).forget(offer);
            }
        },
};

WaylandDragReceiver::WaylandDragReceiver(WaylandDisplay& display) : display_(display) {
    // Without a manager or a seat device_ stays null, so no event arrives and drag_ is never set;
    // the other methods then return early.
    if (display_.dataDeviceManager() && display_.seat()) {
        device_ = wl_data_device_manager_get_data_device(display_.dataDeviceManager(),
                                                         display_.seat()->get());
        wl_data_device_add_listener(device_, &deviceListener, this);
    }
}

WaylandDragReceiver::~WaylandDragReceiver() {
    stopReading();
    // forget erases the entry it is given, so the loop takes the first one until the map is empty.
    while (!offers_.empty()) {
        forget(offers_.begin()->first);
    }
    if (device_) {
        releaseOrDestroy(device_, WL_DATA_DEVICE_RELEASE_SINCE_VERSION, wl_data_device_release,
                         wl_data_device_destroy);
    }
}

void WaylandDragReceiver::entered(std::uint32_t serial, wl_surface* surface,
                                  const QPointF& position, wl_data_offer* offer) {
    // A dropped drag that was never finished may still be here; it must go before drag_ is
    // overwritten, or its offer would stay behind.
    endDrag();
    if (!offer || !surface) {
        return;
    }
    drag_ = offer;
    enterSerial_ = serial;
    // Refuse first, so that a listener which gives no answer takes nothing.
    answer(DragOperation::none);
    if (listener_) {
        listener_->dragEntered(surface, position);
    }
}

void WaylandDragReceiver::answer(DragOperation operation) {
    if (!drag_ || dropped_) {
        return;
    }
    const Offer& offer = offers_[drag_];
    const bool canSetActions =
        wl_data_offer_get_version(drag_) >= WL_DATA_OFFER_SET_ACTIONS_SINCE_VERSION;
    // Offers too old for actions are judged by their type alone. Otherwise the source must allow
    // copying: copy and move together are 1 | 2 = 3, and 3 & 1 is set, so the drag is taken; move
    // alone is 2, and 2 & 1 is 0, so it is refused.
    accepted_ =
        operation != DragOperation::none && offer.hasUriList &&
        (!canSetActions || (offer.sourceActions & WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY) != 0);
    // A null type tells the source that nothing here would be accepted.
    wl_data_offer_accept(drag_, enterSerial_, accepted_ ? uriListType : nullptr);
    if (canSetActions) {
        const std::uint32_t copy = accepted_ ? WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY : 0;
        wl_data_offer_set_actions(drag_, copy, copy);
    }
}

void WaylandDragReceiver::readUriList(std::function<void(const std::string&)> read) {
    stopReading();
    if (!drag_ || !offers_[drag_].hasUriList) {
        return;
    }
    int fds[2];
    // Non-blocking, since waiting for a source in this same process would hang both sides.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    wl_data_offer_receive(drag_, uriListType, fds[1]);
    // libwayland has duplicated the descriptor for sending. Our own write end must close, or the
    // read would never see the end of the data.
    close(fds[1]);
    display_.flush();
    readFd_ = fds[0];
    read_ = std::move(read);
    readable_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readSome(); });
}

// The source writes when its own loop gets to it, maybe in this very process: read as it comes.
void WaylandDragReceiver::readSome() {
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(readFd_, chunk, sizeof chunk);
        if (count > 0) {
            uriList_.append(chunk, static_cast<std::size_t>(count));
            continue;
        }
        // Nothing more for now: the text so far stays in uriList_ and the notifier calls again. A
        // count of 0 means that the writers have closed, so the text is complete.
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        break;
    }
    // Both are moved out first because stopReading clears them, and the callback runs last so that
    // it may start another read or finish the drop.
    auto read = std::move(read_);
    const std::string uriList = std::move(uriList_);
    stopReading();
    if (read) {
        read(uriList);
    }
}

void WaylandDragReceiver::stopReading() {
    readable_.reset();
    if (readFd_ >= 0) {
        close(readFd_);
        readFd_ = -1;
    }
    uriList_.clear();
    read_ = nullptr;
}

void WaylandDragReceiver::finishDrop() {
    if (!drag_ || !dropped_) {
        return;
    }
    // The finish request exists only from a certain version on, and is a protocol error for an
    // offer that was not accepted.
    if (accepted_ && wl_data_offer_get_version(drag_) >= WL_DATA_OFFER_FINISH_SINCE_VERSION) {
        wl_data_offer_finish(drag_);
    }
    endDrag();
    display_.flush();
}

void WaylandDragReceiver::endDrag() {
    if (!drag_) {
        return;
    }
    stopReading();
    // The state is reset before dragLeft runs, so the listener finds no drag. After a drop it is
    // not told that the drag left.
    const bool wasDropped = std::exchange(dropped_, false);
    forget(std::exchange(drag_, nullptr));
    accepted_ = false;
    if (!wasDropped && listener_) {
        listener_->dragLeft();
    }
}

void WaylandDragReceiver::forget(wl_data_offer* offer) {
    offers_.erase(offer);
    wl_data_offer_destroy(offer);
}

}  // namespace waypointer::linux_platform
