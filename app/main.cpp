#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ApplicationModule.hpp"
#include "BuildInfo.hpp"
#include "foundation/DisplayServer.hpp"
#include "shell/ReplacedInstance.hpp"
#include "shell/RunningInstanceHandOver.hpp"
#include "shell/UrlRequest.hpp"

using waypointer::linux_platform::DisplayServer;
using waypointer::linux_platform::RunningInstanceHandOver;
using waypointer::linux_platform::sessionDisplayServer;

namespace {

void printVersion() {
    // The precision bounds how much is printed, so data() needs no terminating null; printf reads
    // it as an int, hence the casts.
    std::printf("waypointer %.*s (build %.*s)\n",
                static_cast<int>(waypointer::BuildInfo::version.size()),
                waypointer::BuildInfo::version.data(),
                static_cast<int>(waypointer::BuildInfo::buildNumber.size()),
                waypointer::BuildInfo::buildNumber.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        printVersion();
        return 0;
    }
    if (sessionDisplayServer() == DisplayServer::none) {
        std::fprintf(stderr,
                     "waypointer: no display (neither WAYLAND_DISPLAY nor DISPLAY is set). "
                     "Waypointer runs in a Wayland or X11 desktop session.\n");
        return 1;
    }
    // A relaunch must not hand itself over to the instance it replaces, which is quitting.
    waypointer::linux_platform::ReplacedInstance::awaitExit();
    // A later start only passes its request on: it leaves before any GUI library is loaded. A
    // start that cannot reach the running instance says so and leaves: one instance serves the
    // triggers, whatever became of the bus.
    std::string handOverError;
    switch (RunningInstanceHandOver::handOverOrClaim({argv + 1, argv + argc}, &handOverError)) {
        case RunningInstanceHandOver::Outcome::handedOver:
            return 0;
        case RunningInstanceHandOver::Outcome::refused:
            std::fprintf(stderr, "waypointer: %s\n", handOverError.c_str());
            return waypointer::UrlRequest::refusedStatus;
        case RunningInstanceHandOver::Outcome::failed:
        case RunningInstanceHandOver::Outcome::unreachable:
            std::fprintf(stderr, "waypointer: %s\n", handOverError.c_str());
            return 1;
        case RunningInstanceHandOver::Outcome::notHandedOver:
            if (!handOverError.empty()) {
                std::fprintf(stderr, "waypointer: %s\n", handOverError.c_str());
            }
            break;
    }
    return waypointer::ApplicationModule::run(argc, argv);
}
