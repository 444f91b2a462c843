#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BuildInfo.hpp"
#include "WaypointerAgent.hpp"
#include "foundation/StderrLog.hpp"
#include "foundation/UnixSignalWatcher.hpp"
#include "shell/DBusSessionWatch.hpp"
#include "shell/DBusSingleInstance.hpp"
#include "shell/ReplacedInstance.hpp"
#include "shell/RunningInstanceHandOver.hpp"

using waypointer::linux_platform::DBusSingleInstance;
using waypointer::linux_platform::RunningInstanceHandOver;

namespace {

void printVersion() {
    std::printf("waypointer %.*s (build %.*s)\n",
                static_cast<int>(waypointer::BuildInfo::version.size()),
                waypointer::BuildInfo::version.data(),
                static_cast<int>(waypointer::BuildInfo::buildNumber.size()),
                waypointer::BuildInfo::buildNumber.data());
}

bool hasX11Display() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        printVersion();
        return 0;
    }
    if (!hasX11Display()) {
        std::fprintf(stderr,
                     "waypointer: no X display (DISPLAY is not set). Waypointer runs in an X11 "
                     "desktop session.\n");
        return 1;
    }
    // A relaunch must not hand itself over to the instance it replaces, which is quitting.
    waypointer::linux_platform::ReplacedInstance::awaitExit();
    // A later start only passes its request on: it leaves before any GUI library is initialised.
    std::string handOverError;
    switch (RunningInstanceHandOver::handOver({argv + 1, argv + argc}, &handOverError)) {
        case RunningInstanceHandOver::Outcome::handedOver:
            return 0;
        case RunningInstanceHandOver::Outcome::failed:
            std::fprintf(stderr, "waypointer: %s\n", handOverError.c_str());
            return 1;
        case RunningInstanceHandOver::Outcome::notHandedOver:
            break;
    }
    // Waypointer talks to the X server directly; Qt must use it too.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("waypointer"));
    QApplication::setDesktopFileName(QStringLiteral("waypointer"));
    QApplication::setQuitOnLastWindowClosed(false);
    // SIGTERM and SIGINT end the event loop, so the program exits cleanly with status 0.
    waypointer::linux_platform::UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher,
                     &waypointer::linux_platform::UnixSignalWatcher::terminationRequested,
                     &application, &QApplication::quit);

    const QStringList urls = QApplication::arguments().mid(1);
    DBusSingleInstance singleInstance;
    QString error;
    switch (singleInstance.claimOrHandOver(urls, &error)) {
        case DBusSingleInstance::Outcome::handedOver:
            return 0;
        case DBusSingleInstance::Outcome::failed:
            std::fprintf(stderr, "waypointer: %s\n", qPrintable(error));
            return 1;
        case DBusSingleInstance::Outcome::noBus:
            std::fprintf(stderr, "waypointer: %s\n", qPrintable(error));
            break;
        case DBusSingleInstance::Outcome::primary:
            break;
    }

    waypointer::linux_platform::StderrLog log;
    const waypointer::linux_platform::DBusSessionWatch busWatch(log);
    waypointer::WaypointerAgent agent;
    QObject::connect(&singleInstance, &DBusSingleInstance::urlsRequested,
                     [&agent](const QStringList& requested) { agent.handleURLs(requested); });
    QObject::connect(&singleInstance, &DBusSingleInstance::reopenRequested,
                     [&agent] { agent.reopen(); });
    agent.finishLaunching();
    agent.handleURLs(urls);
    return QApplication::exec();
}
