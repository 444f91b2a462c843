#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "ApplicationModule.hpp"
#include "WaylandSession.hpp"
#include "WaypointerAgent.hpp"
#include "foundation/DisplayServer.hpp"
#include "foundation/StderrLog.hpp"
#include "foundation/UnixSignalWatcher.hpp"
#include "reticle/IconThemeSelection.hpp"
#include "shell/DBusSingleInstance.hpp"
#include "shell/UrlRequest.hpp"
#include "wayland/QtWaylandExit.hpp"

using waypointer::linux_platform::DBusSingleInstance;
using waypointer::linux_platform::DisplayServer;
using waypointer::linux_platform::sessionDisplayServer;

namespace {

// Everything the program runs on the application object, all of it gone when this returns.
int runOnApplication() {
    // SIGTERM and SIGINT end the event loop, so the program exits cleanly with status 0.
    waypointer::linux_platform::UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher,
                     &waypointer::linux_platform::UnixSignalWatcher::terminationRequested,
                     &QApplication::quit);

    // A start that reaches this far may still lose the race for the name to another.
    const QStringList urls = QApplication::arguments().mid(1);
    std::vector<std::string> requests;
    for (const QString& url : urls) {
        requests.push_back(url.toStdString());
    }
    if (const auto refusal = waypointer::UrlRequest::firstRefusal(requests)) {
        std::fprintf(stderr, "waypointer: %s\n", refusal->c_str());
        return waypointer::UrlRequest::refusedStatus;
    }
    waypointer::linux_platform::StderrLog log;
    DBusSingleInstance singleInstance(log);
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

    std::unique_ptr<waypointer::WaypointerAgent> agent;
    try {
        agent = std::make_unique<waypointer::WaypointerAgent>();
    } catch (const waypointer::WaylandSession::Unsupported& unsupported) {
        // Said where the user sees it too: the program would otherwise seem not to start.
        std::fprintf(stderr, "waypointer: %s\n", unsupported.what());
        QMessageBox::critical(nullptr, QStringLiteral("Waypointer"),
                              QString::fromStdString(unsupported.what()));
        return 1;
    }
    QObject::connect(&singleInstance, &DBusSingleInstance::urlsRequested,
                     [&agent](const QStringList& requested) { agent->handleURLs(requested); });
    QObject::connect(&singleInstance, &DBusSingleInstance::reopenRequested,
                     [&agent] { agent->reopen(); });
    agent->finishLaunching();
    agent->handleURLs(urls);
    return QApplication::exec();
}

}  // namespace

// The application proper, which the program loads once it knows that this start is the one to
// run: the GUI, the single-instance name, the agent.
extern "C" __attribute__((visibility("default"))) int waypointerRunApplication(int argc,
                                                                               char** argv) {
    // Waypointer talks to the display server directly; Qt must use the same one.
    qputenv("QT_QPA_PLATFORM",
            sessionDisplayServer() == DisplayServer::wayland ? "wayland" : "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("waypointer"));
    QApplication::setDesktopFileName(QStringLiteral("waypointer"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any window or dialog looks an icon up, so each start shows the same icons.
    waypointer::linux_platform::IconThemeSelection::applyOnce();
    return waypointer::linux_platform::exitBeforeQtWaylandTeardown(runOnApplication());
}

static_assert(
    std::is_same_v<decltype(&waypointerRunApplication), waypointer::ApplicationModule::EntryPoint>);
