/*
 * Finds out whether anything on the desktop can show a tray item, over two separate channels:
 * D-Bus for StatusNotifierItem hosts and X11 for the older system tray. The constructor subscribes
 * to both, and their notifications end in the one argumentless signal changed(). That signal
 * carries no state, so a listener has to query again; the queries ask the bus or the X server anew
 * each time and cache nothing.
 */
#include "shell/TrayHosts.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <cstdlib>
#include <string>

#include "workspace/PrivateXcbConnection.hpp"

namespace waypointer::linux_platform {

namespace {

// Used as the service name and also as the name of its interface.
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer at once is taken as no host, rather than holding up the
// program's start.
constexpr int watcherTimeoutMs = 1000;

}  // namespace

TrayHosts::TrayHosts() {
    watchStatusNotifierWatcher();
    watchSystemTray();
}

// Defined here because the header only forward-declares PrivateXcbConnection, and unique_ptr needs
// the complete type to delete it.
TrayHosts::~TrayHosts() = default;

void TrayHosts::watchStatusNotifierWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Owner changes cover a watcher that appears, vanishes or is replaced. The object is a child
    // of this one and goes with it.
    auto* watcher = new QDBusServiceWatcher(watcherService, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHosts::changed);
    // The watcher can be running before any host has registered with it, so its owner changing is
    // not enough to learn of a new host.
    bus.connect(watcherService, watcherPath, watcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(statusNotifierHostAppeared()));
}

void TrayHosts::statusNotifierHostAppeared() {
    emit changed();
}

// Blocks the calling thread until the answer or the timeout. An error reply, which includes a
// missing watcher, counts as no host.
bool TrayHosts::statusNotifierHostRegistered() const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, watcherTimeoutMs);
    // Properties.Get wraps its result in a variant, hence the unwrapping through QDBusVariant
    // before toBool.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

// A tray that starts announces itself with a MANAGER message to the root window's structure
// listeners.
void TrayHosts::watchSystemTray() {
    // Without an X server the atoms stay XCB_ATOM_NONE and systemTrayPresent answers false, while
    // the D-Bus half goes on working.
    x_ = std::make_unique<PrivateXcbConnection>();
    if (!x_->connected()) {
        return;
    }
    xcb_connection_t* connection = x_->connection();
    root_ = x_->root();
    // The tray selection is named per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    traySelection_ = x_->internAtom("_NET_SYSTEM_TRAY_S" + std::to_string(x_->screenNumber()));
    manager_ = x_->internAtom("MANAGER");
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // X keeps an event mask per client, so this choice on the root window leaves the one made by
    // Qt's own connection alone.
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    x_->setEventHandler([this](const xcb_generic_event_t& event) { handleXEvent(event); });
}

void TrayHosts::handleXEvent(const xcb_generic_event_t& event) {
    // The top bit marks events sent by another client, as MANAGER messages are: a client message
    // (33) then arrives as 161, and the mask brings it back to 33.
    if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return;
    }
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    // Managers of other selections announce themselves in the same way; the second data word names
    // the selection, so only this screen's tray passes.
    if (message.type == manager_ && message.data.data32[1] == traySelection_) {
        emit changed();
    }
}

bool TrayHosts::systemTrayPresent() const {
    if (!x_ || !x_->connected() || traySelection_ == XCB_ATOM_NONE) {
        return false;
    }
    xcb_connection_t* connection = x_->connection();
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, traySelection_), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    // xcb hands out replies from malloc; free accepts the null of a failed request.
    std::free(reply);
    return owned;
}

}  // namespace waypointer::linux_platform
