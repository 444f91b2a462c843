#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ObserverList.hpp"
#include "platform/Log.hpp"
#include "sway/SwayIpcDecoder.hpp"
#include "sway/SwayIpcReplies.hpp"

namespace waypointer::linux_platform {

// A client of sway's IPC socket. Commands go over one connection and wait for their reply
// (sway answers at once; the caller needs the outcome to report a refused binding); binding
// events come over a second connection, opened at the first observer and read on Qt's loop.
// A connection that fails (no answer, a broken stream) is dropped and opened again at the
// next use, so sway's late answer to one command is never taken for the next one's.
// The log must outlive the client.
class SwayIpc {
public:
    using BindingHandler = std::function<void(const std::string& command)>;

    // $SWAYSOCK, which sway sets for the programs of its session; empty elsewhere.
    static std::string socketPathFromEnvironment();

    SwayIpc(Log& log, std::string socketPath);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // Runs sway commands ("bindsym ..."); their outcome, or why sway could not be asked.
    SwayCommandResult runCommand(const std::string& command);
    // Told the command of every binding sway runs, for as long as the subscription lives.
    Subscription addBindingObserver(BindingHandler handler);

private:
    struct Connection;

    // Connects when not connected; false, having logged why, when sway cannot be reached.
    bool connect(Connection& connection);
    // Sends the request and waits for its reply; none, having dropped the connection, when
    // no whole reply of its type comes.
    std::optional<SwayIpcMessage> exchange(Connection& connection, const SwayIpcMessage& request);
    void drop(Connection& connection, const std::string& reason);
    bool subscribeToBindings();
    void readEvents();

    Log& log_;
    std::string socketPath_;
    std::unique_ptr<Connection> commands_;
    std::unique_ptr<Connection> events_;
    ObserverList<BindingHandler> observers_;
};

}  // namespace waypointer::linux_platform
