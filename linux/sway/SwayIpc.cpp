/*
 * Sends commands to sway and waits for their outcome, and passes the bindings sway runs on to
 * observers. Both directions share one pattern: connect opens a socket when needed, a decoder cuts
 * the bytes into messages, and drop ends a connection whose stream fails. Commands block the
 * caller in exchange, while binding events, once the subscription is accepted, are read by
 * readEvents from Qt's loop. Keeping the two on separate connections means an event never turns up
 * where a command's reply is expected.
 */
#include "sway/SwayIpc.hpp"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "foundation/UnixStreamSocket.hpp"

namespace waypointer::linux_platform {

namespace {

// Sway answers within milliseconds; a compositor that stays silent this long is stuck.
constexpr int answerWaitMs = 5000;

}  // namespace

// One socket with the decoder for its bytes. The notifier is declared last, so it is destroyed
// first, before the socket whose descriptor it watches.
struct SwayIpc::Connection {
    explicit Connection(const char* what) : purpose(what) {}

    const char* purpose;
    UnixStreamSocket socket;
    SwayIpcDecoder decoder;
    // Watches the socket while binding events are read on Qt's loop.
    std::unique_ptr<QSocketNotifier> input;
};

std::string SwayIpc::socketPathFromEnvironment() {
    const char* path = std::getenv("SWAYSOCK");
    return path ? path : "";
}

// Connects for commands at once, but a failure is only logged: runCommand tries again. The events
// connection waits for the first observer.
SwayIpc::SwayIpc(Log& log, std::string socketPath)
    : log_(log),
      socketPath_(std::move(socketPath)),
      commands_(std::make_unique<Connection>("commands")),
      events_(std::make_unique<Connection>("binding events")) {
    connect(*commands_);
}

SwayIpc::~SwayIpc() = default;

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

// A connected events socket counts as subscribed, which is why subscribeToBindings drops it after
// a refusal. The observer is added whether or not subscribing succeeds.
Subscription SwayIpc::addBindingObserver(BindingHandler handler) {
    if (!events_->socket.isConnected()) {
        subscribeToBindings();
    }
    return observers_.add(std::move(handler));
}

bool SwayIpc::connect(Connection& connection) {
    if (connection.socket.isConnected()) {
        return true;
    }
    // Half a message or a corruption left from the previous connection would otherwise spoil the
    // new stream.
    connection.decoder = SwayIpcDecoder();
    if (socketPath_.empty()) {
        log_.write(LogLevel::error, "sway's IPC socket is unknown: SWAYSOCK is not set");
        return false;
    }
    if (!connection.socket.connectTo(socketPath_)) {
        log_.write(LogLevel::error, "cannot connect to sway at \"" + socketPath_ + "\" for " +
                                        connection.purpose + ": " +
                                        connection.socket.errorString());
        return false;
    }
    return true;
}

// Blocks the calling thread. The time limit applies to each wait, so a reply that comes in pieces
// can take longer than 5000 ms in all.
std::optional<SwayIpcMessage> SwayIpc::exchange(Connection& connection,
                                                const SwayIpcMessage& request) {
    if (!connection.socket.write(request.encoded(), answerWaitMs)) {
        drop(connection, connection.socket.errorString());
        return std::nullopt;
    }
    while (true) {
        // Buffered messages are taken before the end of the stream is checked, so a reply that
        // arrived just before sway closed still counts.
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
        if (connection.socket.atEnd()) {
            drop(connection, "sway closed the connection");
            return std::nullopt;
        }
        if (!connection.socket.waitForReadable(answerWaitMs)) {
            drop(connection, "no answer: " + connection.socket.errorString());
            return std::nullopt;
        }
        connection.decoder.append(connection.socket.readAvailable());
    }
}

void SwayIpc::drop(Connection& connection, const std::string& reason) {
    log_.write(LogLevel::error, std::string("dropped the connection to sway for ") +
                                    connection.purpose + ": " + reason);
    if (connection.input) {
        // Dropped from its own handler too: the watcher goes once that has returned.
        connection.input->setEnabled(false);
        connection.input.release()->deleteLater();
    }
    connection.socket.close();
}

bool SwayIpc::subscribeToBindings() {
    if (!connect(*events_)) {
        return false;
    }
    const auto reply = exchange(*events_, {SwayIpcMessage::subscribe, R"(["binding"])"});
    if (!reply || !subscriptionAccepted(reply->payload)) {
        // Without a reply, exchange has already dropped the connection.
        if (reply) {
            drop(*events_, "sway refused the subscription: " + reply->payload);
        }
        return false;
    }
    // Created only after the reply is in, so the notifier does not compete with exchange for the
    // same bytes.
    events_->input =
        std::make_unique<QSocketNotifier>(events_->socket.descriptor(), QSocketNotifier::Read);
    QObject::connect(events_->input.get(), &QSocketNotifier::activated, events_->input.get(),
                     [this] { readEvents(); });
    // Events may have come with the reply; they are handed out on the loop, like later ones.
    QTimer::singleShot(0, events_->input.get(), [this] { readEvents(); });
    return true;
}

void SwayIpc::readEvents() {
    Connection& connection = *events_;
    connection.decoder.append(connection.socket.readAvailable());
    // Whole messages are handed out before corruption or closing is looked at, so bindings
    // reported ahead of a failure still reach the observers.
    while (auto message = connection.decoder.next()) {
        if (message->type != SwayIpcMessage::bindingEvent) {
            continue;
        }
        if (const auto command = ranBindingCommand(message->payload)) {
            observers_.forEach([&command](const BindingHandler& handler) { handler(*command); });
        }
    }
    if (const auto& corruption = connection.decoder.corruption()) {
        drop(connection, *corruption);
    } else if (connection.socket.atEnd()) {
        drop(connection, "sway closed the connection");
    }
}

}  // namespace waypointer::linux_platform
