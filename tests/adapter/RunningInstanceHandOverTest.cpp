#include "shell/RunningInstanceHandOver.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <future>

#include "DesktopSession.hpp"
#include "RecordingLog.hpp"
#include "shell/DBusSingleInstance.hpp"
#include "shell/InstanceBus.hpp"
#include "shell/InstanceLock.hpp"

namespace waypointer::testing {

using linux_platform::DBusSingleInstance;
using linux_platform::InstanceBus;
using linux_platform::InstanceLock;
using linux_platform::RunningInstanceHandOver;
using testing_support::waitUntil;
using Outcome = RunningInstanceHandOver::Outcome;

namespace {

// The hand-over blocks until it is answered, and this thread answers as the running instance:
// it runs on another thread while this one serves the bus.
Outcome handOver(const std::vector<std::string>& arguments, std::string* error) {
    // The async policy is needed: a deferred task would never report ready to the poll below, and
    // would then run on this thread, which has to serve the bus.
    auto outcome = std::async(std::launch::async,
                              [&] { return RunningInstanceHandOver::handOver(arguments, error); });
    // A zero wait only polls, so the event loop keeps turning between tries. get() then waits for
    // the worker, which keeps the captured references valid while it uses them.
    EXPECT_TRUE(waitUntil(
        [&] { return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return outcome.get();
}

// The instance as the program runs it, recording what reaches it; on the session bus, or on
// the bus at `busAddress`.
struct RunningInstance {
    explicit RunningInstance(const QString& busAddress = {}) : instance(log, busAddress) {
        QString error;
        claimed = instance.claimOrHandOver({}, &error) == DBusSingleInstance::Outcome::primary;
        QObject::connect(&instance, &DBusSingleInstance::urlsRequested,
                         [this](const QStringList& urls) { requests.push_back(urls); });
        QObject::connect(&instance, &DBusSingleInstance::reopenRequested,
                         [this] { requests.push_back({QStringLiteral("(reopen)")}); });
    }

    bool logged(const std::string& text) const {
        return std::any_of(log.messages.begin(), log.messages.end(), [&](const auto& message) {
            return message.find(text) != std::string::npos;
        });
    }

    RecordingLog log;
    DBusSingleInstance instance;
    bool claimed = false;
    std::vector<QStringList> requests;
};

TEST(RunningInstanceHandOver, UrlsAndReopenRequestsReachTheRunningInstance) {
    RunningInstance running;
    ASSERT_TRUE(running.claimed);
    std::string error;

    EXPECT_EQ(handOver({"waypointer://show", "waypointer://close?executing=false"}, &error),
              Outcome::handedOver)
        << error;
    EXPECT_EQ(handOver({}, &error), Outcome::handedOver) << error;

    ASSERT_EQ(running.requests.size(), 2u);
    EXPECT_EQ(running.requests[0],
              QStringList({"waypointer://show", "waypointer://close?executing=false"}));
    EXPECT_EQ(running.requests[1], QStringList({"(reopen)"}));
}

// A start with a request the program would not carry out says so and sends nothing, whether
// or not an instance runs; its status then tells the caller.
TEST(RunningInstanceHandOver, ARefusedRequestIsNeverSent) {
    std::string error;
    EXPECT_EQ(handOver({"http://show"}, &error), Outcome::refused);
    EXPECT_NE(error.find("http://show"), std::string::npos) << error;

    RunningInstance running;
    ASSERT_TRUE(running.claimed);
    for (const char* url : {"waypointer://evil@show:99", "waypointer://r\xe9sum\xe9"}) {
        error.clear();
        EXPECT_EQ(handOver({"waypointer://show", url}, &error), Outcome::refused) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
    EXPECT_TRUE(running.requests.empty());
}

TEST(RunningInstanceHandOver, StartsItCannotHandOverGoOnAsTheFullProgram) {
    std::string error;
    EXPECT_EQ(handOver({}, &error), Outcome::notHandedOver) << "no instance runs";
    EXPECT_EQ(handOver({"waypointer://show"}, &error), Outcome::notHandedOver);

    RunningInstance running;
    ASSERT_TRUE(running.claimed);
    EXPECT_EQ(handOver({"-platform", "xcb", "waypointer://show"}, &error), Outcome::notHandedOver)
        << "Qt's options are read by the GUI application only";
    // Nothing may be sent before the decision, even though the arguments contain a URL. Declining
    // is not an error either, so the text stays empty.
    EXPECT_TRUE(running.requests.empty());
    EXPECT_TRUE(error.empty()) << error;
}

TEST(RunningInstanceHandOver, AnOwnerThatRefusesTheRequestIsAFailure) {
    // A process that owns the name but serves no such object.
    QDBusConnection squatter =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("squatter"));
    // The bus now finds an owner for the name, but the call is answered with an error, which must
    // count as a failure and not as "no instance runs".
    ASSERT_TRUE(squatter.registerService(InstanceBus::serviceName));

    std::string error;
    EXPECT_EQ(handOver({"waypointer://show"}, &error), Outcome::failed);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // bus's own wording open.
    EXPECT_EQ(error.rfind("the running Waypointer did not take the request: ", 0), 0u) << error;
    // Removes the named connection, so that the service name becomes free for other tests once the
    // local handle is gone too.
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

// A session bus of the test's own at a fixed address, which the test ends and starts again.
class RestartableBus {
public:
    RestartableBus() { start(); }
    ~RestartableBus() { stop(); }

    const QString& address() const { return address_; }

    void start() {
        daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile",
                                                      "--print-address", "--address=" + address_});
        // It prints its address once it takes connections.
        EXPECT_TRUE(waitUntil([&] { return daemon_.canReadLine(); })) << "the bus to start";
    }

    void stop() {
        daemon_.kill();
        daemon_.waitForFinished();
        QFile::remove(socket_);
    }

    bool owned(const QString& name) {
        const QString probe = QStringLiteral("probe-%1").arg(++probes_);
        const bool owned = QDBusConnection::connectToBus(address_, probe)
                               .interface()
                               ->isServiceRegistered(name)
                               .value();
        QDBusConnection::disconnectFromBus(probe);
        return owned;
    }

private:
    QTemporaryDir folder_;
    QString socket_ = folder_.filePath(QStringLiteral("bus"));
    QString address_ = "unix:path=" + socket_;
    QProcess daemon_;
    int probes_ = 0;
};

struct Start {
    int status = -1;
    std::string errors;
};

// The program started again with `arguments` on the bus at `busAddress`, until it ends; it is
// ended if it runs on.
Start startAgain(const QString& busAddress, const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WAYPOINTER_PROGRAM), arguments);
    const bool ended = waitUntil([&] { return program.state() == QProcess::NotRunning; });
    EXPECT_TRUE(ended) << "the start ran on as a second instance";
    if (!ended) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitCode(), program.readAllStandardError().toStdString()};
}

// The instance's lock outlives the bus: while the bus is gone a later start finds the instance
// by it, says so and runs nothing; once a bus answers at the same address the instance owns its
// name there again, and a later start's request reaches it, even one made before the name is
// taken again.
TEST(RunningInstanceHandOver, AnInstanceThatLostItsBusIsTheOnlyOneAndIsReachedOnceTheBusIsBack) {
    ASSERT_EQ(InstanceLock::claim().state, InstanceLock::State::ours);
    RestartableBus bus;
    RunningInstance running(bus.address());
    ASSERT_TRUE(running.claimed);

    bus.stop();
    ASSERT_TRUE(waitUntil([&] { return running.logged("lost the session bus"); }));
    const Start whileGone = startAgain(bus.address(), {"waypointer://show"});
    EXPECT_EQ(whileGone.status, 1);
    EXPECT_TRUE(whileGone.errors.find("already runs") != std::string::npos) << whileGone.errors;
    EXPECT_TRUE(whileGone.errors.find(std::to_string(::getpid())) != std::string::npos)
        << whileGone.errors;

    bus.start();
    const Start whileReturning = startAgain(bus.address(), {"waypointer://show"});
    EXPECT_EQ(whileReturning.status, 0) << whileReturning.errors;
    EXPECT_TRUE(bus.owned(InstanceBus::serviceName));
    EXPECT_EQ(startAgain(bus.address(), {}).status, 0);

    EXPECT_EQ(running.requests, (std::vector<QStringList>{{"waypointer://show"}, {"(reopen)"}}));
}

}  // namespace
}  // namespace waypointer::testing
