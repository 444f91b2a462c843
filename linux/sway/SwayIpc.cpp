/*
 * Talks to sway over two local sockets. On the first, a command is written and its reply awaited
 * in place, which blocks the caller; the second sends a subscribe request the same way and is then
 * read from Qt's loop, where each binding event is passed to the observers. Both go through
 * connect, exchange and drop, and each has its own decoder, so bytes of one stream never mix with
 * the other's.
 */
#include "sway/SwayIpc.hpp"

#include <QLocalSocket>
#include <QTimer>
#include <cstdlib>
#include <utility>

namespace waypointer::linux_platform {

namespace {

// Sway answers within milliseconds; a compositor that stays silent this long is stuck.
constexpr int answerWaitMs = 5000;

}  // namespace

// The socket and its decoder belong together, since half a message in the decoder makes sense only
// with the rest of the same stream. `purpose` is not copied, so it must be a string literal or
// live as long; it appears in log messages.
struct SwayIpc::Connection {
    explicit Connection(const char* what) : purpose(what) {}

    const char* purpose;
    QLocalSocket socket;
    SwayIpcDecoder decoder;
};

std::string SwayIpc::socketPathFromEnvironment() {
    const char* path = std::getenv("SWAYSOCK");
    return path ? path : "";
}

SwayIpc::SwayIpc(Log& log, std::string socketPath)
    : log_(log),
      socketPath_(std::move(socketPath)),
      commands_(std::make_unique<Connection>("commands")),
      events_(std::make_unique<Connection>("binding events")) {
    // A failure here is only logged; runCommand tries to connect again each time it finds the
    // socket unconnected.
    connect(*commands_);
}

// Closing the socket must not report a lost connection.
SwayIpc::~SwayIpc() {
    events_->socket.disconnect();
}

SwayCommandResult SwayIpc::runCommand(const std::string& command) {
    if (!connect(*commands_)) {
        return {false, "sway cannot be reached at \"" + socketPath_ + "\""};
    }
    const auto reply = exchange(*commands_, {SwayIpcMessage::runCommand, command});
    if (!reply) {
        return {false, "sway did not answer \"" + command + "\""};
    }
    return commandResultFrom(reply->payload);
}

Subscription SwayIpc::addBindingObserver(BindingHandler handler) {
    // The socket's state decides, not the number of observers. A lost event connection is
    // therefore opened again when the next observer is added, and the earlier observers hear
    // events from it too.
    if (events_->socket.state() != QLocalSocket::ConnectedState) {
        subscribeToBindings();
    }
    return observers_.add(std::move(handler));
}

bool SwayIpc::connect(Connection& connection) {
    if (connection.socket.state() == QLocalSocket::ConnectedState) {
        return true;
    }
    // A decoder stays corrupt for good and may hold part of an old message, so each new connection
    // starts with a fresh one.
    connection.decoder = SwayIpcDecoder();
    if (socketPath_.empty()) {
        log_.write(LogLevel::error, "sway's IPC socket is unknown: SWAYSOCK is not set");
        return false;
    }
    connection.socket.connectToServer(QString::fromStdString(socketPath_));
    if (!connection.socket.waitForConnected(answerWaitMs)) {
        log_.write(LogLevel::error, "cannot connect to sway at \"" + socketPath_ + "\" for " +
                                        connection.purpose + ": " +
                                        connection.socket.errorString().toStdString());
        // Returns the socket to its unconnected state, so that a later call can try again.
        connection.socket.abort();
        return false;
    }
    return true;
}

std::optional<SwayIpcMessage> SwayIpc::exchange(Connection& connection,
                                                const SwayIpcMessage& request) {
    const std::string bytes = request.encoded();
    connection.socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    while (true) {
        // The decoder is asked before the socket, as one read may bring a whole message; a reply
        // that comes in pieces takes several rounds. The time limit applies to each wait, not to
        // the whole reply.
        if (auto message = connection.decoder.next()) {
            if (message->type == request.type) {
                return message;
            }
            drop(connection, "an answer of type " + std::to_string(message->type) +
                                 " came to a request of type " + std::to_string(request.type));
            return std::nullopt;
        }
        if (const auto& corruption = connection.decoder.corruption()) {
            drop(connection, *corruption);
            return std::nullopt;
        }
        if (!connection.socket.waitForReadyRead(answerWaitMs)) {
            drop(connection, "no answer: " + connection.socket.errorString().toStdString());
            return std::nullopt;
        }
        connection.decoder.append(connection.socket.readAll().toStdString());
    }
}

void SwayIpc::drop(Connection& connection, const std::string& reason) {
    log_.write(LogLevel::error, std::string("dropped the connection to sway for ") +
                                    connection.purpose + ": " + reason);
    // Removes the signal handlers before closing, so that abort does not also log that sway closed
    // the connection, and a later subscription does not add a second set. The decoder is left as
    // it is, because `reason` may refer to the corruption text inside it.
    connection.socket.disconnect();
    connection.socket.abort();
}

bool SwayIpc::subscribeToBindings() {
    if (!connect(*events_)) {
        return false;
    }
    const auto reply = exchange(*events_, {SwayIpcMessage::subscribe, R"(["binding"])"});
    if (!reply || !subscriptionAccepted(reply->payload)) {
        if (reply) {
            // Without closing here, the socket would stay connected and addBindingObserver would
            // take it for a working subscription and not ask again. When there was no reply,
            // exchange has already dropped the connection.
            drop(*events_, "sway refused the subscription: " + reply->payload);
        }
        return false;
    }
    // Connected only after the exchange: waitForReadyRead emits readyRead too, and readEvents
    // would then swallow the reply that exchange is waiting for.
    QObject::connect(&events_->socket, &QLocalSocket::readyRead, &events_->socket,
                     [this] { readEvents(); });
    QObject::connect(&events_->socket, &QLocalSocket::disconnected, &events_->socket, [this] {
        log_.write(LogLevel::error, "sway closed the connection for binding events");
    });
    // Events may have come with the reply; they are handed out on the loop, like later ones.
    QTimer::singleShot(0, &events_->socket, [this] { readEvents(); });
    return true;
}

void SwayIpc::readEvents() {
    Connection& connection = *events_;
    connection.decoder.append(connection.socket.readAll().toStdString());
    // One read can hold several events, so the decoder is drained. It returns none both for an
    // unfinished message and for a corrupt stream; corruption is therefore checked after the loop,
    // once the whole events before it are handed out.
    while (auto message = connection.decoder.next()) {
        if (message->type != SwayIpcMessage::bindingEvent) {
            continue;
        }
        if (const auto command = ranBindingCommand(message->payload)) {
            // A handler may run sway commands from here, since they use the other connection and
            // leave this decoder alone.
            observers_.forEach([&command](const BindingHandler& handler) { handler(*command); });
        }
    }
    if (const auto& corruption = connection.decoder.corruption()) {
        drop(connection, *corruption);
    }
}

}  // namespace waypointer::linux_platform
