#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace waypointer::linux_platform {

// A later start's request (its URLs, or a reopen without any) handed to the running instance
// before any GUI library is initialised: a private libdbus connection, one call, and the
// process can leave without having touched the X server. Calls the interface
// DBusSingleInstance exports.
class RunningInstanceHandOver {
public:
    enum class Outcome {
        handedOver,     // the running instance took the request
        refused,        // a URL is not a request the program takes (see `error`); not sent
        failed,         // an instance runs but did not take the request (see `error`)
        notHandedOver,  // no instance, no bus, or a start only the full program can read
        unreachable     // an instance runs but answers on no bus this start reaches
    };

    // How long a start that finds the instance's lock held keeps asking on the bus: the
    // instance may still be starting, or be taking its name again on a bus that came back.
    static constexpr std::chrono::milliseconds claimPatience{5000};

    // Arguments that begin with '-' are Qt's own options, which only the GUI application
    // reads and removes; a start that has any takes the full path, where the single-instance
    // check runs as well. Otherwise every argument is a URL request, read as the running
    // instance reads it, so that a request it would refuse is refused here, where the user
    // sees why, whether or not an instance runs.
    static Outcome handOver(const std::vector<std::string>& arguments, std::string* error);

    // What a start does: hands over, and otherwise takes the instance's lock (InstanceLock)
    // so that it becomes the instance; a start that finds the lock held by a process it
    // cannot reach is `unreachable` and must not run. Where no lock can be made, `error`
    // says why and this start goes on as before.
    static Outcome handOverOrClaim(const std::vector<std::string>& arguments, std::string* error);
};

}  // namespace waypointer::linux_platform
