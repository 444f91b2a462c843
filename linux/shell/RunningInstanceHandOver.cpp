/*
 * Decides at start-up whether this process passes its arguments to a running instance or becomes
 * the instance itself. handOver makes one attempt: it checks the arguments, connects, builds the
 * message and blocks for the reply. handOverOrClaim repeats that attempt and tries the instance
 * lock after each one that reached nobody, until one of the two settles the matter or the patience
 * runs out. An attempt that gets as far as the bus opens and closes its own connection, so only
 * the deadline lasts from round to round. `error` must point at a string, since it is written
 * without a null check.
 */
#include "shell/RunningInstanceHandOver.hpp"

#include <dbus/dbus.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "foundation/ValidUtf8.hpp"
#include "shell/InstanceBus.hpp"
#include "shell/InstanceLock.hpp"
#include "shell/UrlRequest.hpp"

namespace waypointer::linux_platform {

namespace {

struct ConnectionClose {
    void operator()(DBusConnection* connection) const {
        // libdbus requires a private connection to be closed before its last reference is dropped;
        // unref alone is only enough for shared connections.
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using ConnectionPtr = std::unique_ptr<DBusConnection, ConnectionClose>;

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// A D-Bus error that frees itself.
struct BusError {
    // libdbus wants an error initialised before a call may fill it. Freeing one that was never set
    // does nothing, so the destructor suits success and failure alike.
    BusError() { dbus_error_init(&error); }
    ~BusError() { dbus_error_free(&error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;

    bool is(const char* name) const { return dbus_error_has_name(&error, name); }

    DBusError error;
};

// A connection of our own rather than the shared one, so the primary start, which goes on to
// run for the whole session, keeps no second bus connection open; and one that never ends
// the process when the bus goes.
ConnectionPtr connectToSessionBus() {
    BusError error;
    ConnectionPtr bus(dbus_bus_get_private(DBUS_BUS_SESSION, &error.error));
    if (bus) {
        // dbus_bus_get_private switches exit-on-disconnect on, so without this line losing the bus
        // would end the process.
        dbus_connection_set_exit_on_disconnect(bus.get(), false);
    }
    return bus;
}

// D-Bus strings are UTF-8; bytes that are not become U+FFFD, as they do in Qt's arguments.
MessagePtr request(const std::vector<std::string>& urls) {
    // The service name doubles as the interface name. Without URLs the call is Reopen and carries
    // no arguments; with URLs it is HandleURLs with a single argument, an array of strings.
    MessagePtr call(dbus_message_new_method_call(InstanceBus::serviceName, InstanceBus::objectPath,
                                                 InstanceBus::serviceName,
                                                 urls.empty() ? "Reopen" : "HandleURLs"));
    if (!call) {
        return nullptr;
    }
    // Without auto-start, a name nobody owns fails at once, and this start becomes the instance.
    dbus_message_set_auto_start(call.get(), false);
    if (urls.empty()) {
        return call;
    }
    DBusMessageIter arguments;
    DBusMessageIter list;
    dbus_message_iter_init_append(call.get(), &arguments);
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING,
                                          &list)) {
        return nullptr;
    }
    for (const std::string& url : urls) {
        const std::string valid = validUtf8(url);
        // libdbus takes the address of the char pointer and copies the string into the message, so
        // `valid` only has to live for this round.
        const char* text = valid.c_str();
        if (!dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &text)) {
            // A container that was opened must be closed or abandoned before its message is
            // released.
            dbus_message_iter_abandon_container(&arguments, &list);
            return nullptr;
        }
    }
    if (!dbus_message_iter_close_container(&arguments, &list)) {
        return nullptr;
    }
    return call;
}

// The empty check comes first because front() on an empty string is undefined. A lone "-" counts
// as an option too.
bool hasQtOptions(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const auto& a) { return !a.empty() && a.front() == '-'; });
}

// A holder of 0 or less leaves the process number out; 4321 adds " (process 4321)".
std::string unreachableInstance(long holder) {
    return "Waypointer already runs on this display" +
           (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
           " but cannot be reached on the session bus, so this start does nothing; the "
           "running Waypointer takes requests again once the session bus is back";
}

}  // namespace

RunningInstanceHandOver::Outcome RunningInstanceHandOver::handOver(
    const std::vector<std::string>& arguments, std::string* error) {
    // Comes before the URL check, which would otherwise judge an option such as "-style" as a URL.
    if (hasQtOptions(arguments)) {
        return Outcome::notHandedOver;
    }
    // One refused URL stops the whole request: with a good URL and a refused one, neither is sent.
    if (auto refusal = UrlRequest::firstRefusal(arguments)) {
        *error = std::move(*refusal);
        return Outcome::refused;
    }
    const ConnectionPtr bus = connectToSessionBus();
    // A missing bus is no failure here: handOverOrClaim goes on to the lock, which then decides.
    if (!bus) {
        return Outcome::notHandedOver;
    }
    const MessagePtr call = request(arguments);
    if (!call) {
        *error = "the request could not be put into a message (out of memory)";
        return Outcome::failed;
    }
    BusError callError;
    const MessagePtr reply(dbus_connection_send_with_reply_and_block(
        bus.get(), call.get(), InstanceBus::handOverTimeoutMs, &callError.error));
    if (reply) {
        return Outcome::handedOver;
    }
    // Both errors say that no process owns the name. Any other one, such as a timeout, ends in
    // `failed`, which handOverOrClaim returns without another try, since the instance may already
    // have acted on the request.
    if (callError.is(DBUS_ERROR_SERVICE_UNKNOWN) || callError.is(DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return Outcome::notHandedOver;
    }
    *error = std::string("the running Waypointer did not take the request: ") +
             (callError.error.message ? callError.error.message : callError.error.name);
    return Outcome::failed;
}

RunningInstanceHandOver::Outcome RunningInstanceHandOver::handOverOrClaim(
    const std::vector<std::string>& arguments, std::string* error) {
    // A steady clock keeps the wait independent of changes to the wall clock. With 5000 ms of
    // patience and pauses of 100 ms, about 50 rounds fit when each attempt returns at once.
    const auto giveUp = std::chrono::steady_clock::now() + claimPatience;
    for (;;) {
        if (const Outcome outcome = handOver(arguments, error); outcome != Outcome::notHandedOver) {
            return outcome;
        }
        // Tried only after the bus found nobody. If another start takes the lock in between, the
        // state is `elsewhere` and the next round asks that new instance.
        const InstanceLock::Claim claim = InstanceLock::claim();
        switch (claim.state) {
            case InstanceLock::State::ours:
                // With the lock held, notHandedOver tells the caller to run as the instance;
                // `error` stays untouched on this path.
                return Outcome::notHandedOver;
            case InstanceLock::State::unavailable:
                *error = "running without the single-instance lock: " + claim.problem;
                return Outcome::notHandedOver;
            case InstanceLock::State::elsewhere:
                break;
        }
        // Qt's options leave the hand-over to the full program, which asks on the bus itself.
        if (hasQtOptions(arguments)) {
            return Outcome::notHandedOver;
        }
        // Tested after an attempt, so even a start that has used up its patience has asked the bus
        // and the lock once.
        if (std::chrono::steady_clock::now() >= giveUp) {
            *error = unreachableInstance(claim.holder);
            return Outcome::unreachable;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace waypointer::linux_platform
