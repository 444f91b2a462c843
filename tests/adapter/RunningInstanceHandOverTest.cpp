#include "shell/RunningInstanceHandOver.hpp"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <future>

#include "DesktopSession.hpp"
#include "shell/DBusSingleInstance.hpp"
#include "shell/InstanceBus.hpp"

namespace waypointer::testing {

using linux_platform::DBusSingleInstance;
using linux_platform::InstanceBus;
using linux_platform::RunningInstanceHandOver;
using testing_support::waitUntil;
using Outcome = RunningInstanceHandOver::Outcome;

namespace {

// The hand-over blocks until it is answered, and this thread answers as the running instance:
// it runs on another thread while this one serves the bus.
Outcome handOver(const std::vector<std::string>& arguments, std::string* error) {
    auto outcome = std::async(std::launch::async,
                              [&] { return RunningInstanceHandOver::handOver(arguments, error); });
    EXPECT_TRUE(waitUntil(
        [&] { return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return outcome.get();
}

// The instance as the program runs it, recording what reaches it.
struct RunningInstance {
    RunningInstance() {
        QString error;
        claimed = instance.claimOrHandOver({}, &error) == DBusSingleInstance::Outcome::primary;
        QObject::connect(&instance, &DBusSingleInstance::urlsRequested,
                         [this](const QStringList& urls) { requests.push_back(urls); });
        QObject::connect(&instance, &DBusSingleInstance::reopenRequested,
                         [this] { requests.push_back({QStringLiteral("(reopen)")}); });
    }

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
    EXPECT_TRUE(running.requests.empty());
    EXPECT_TRUE(error.empty()) << error;
}

TEST(RunningInstanceHandOver, AnOwnerThatRefusesTheRequestIsAFailure) {
    // A process that owns the name but serves no such object.
    QDBusConnection squatter =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("squatter"));
    ASSERT_TRUE(squatter.registerService(InstanceBus::serviceName));

    std::string error;
    EXPECT_EQ(handOver({"waypointer://show"}, &error), Outcome::failed);
    EXPECT_EQ(error.rfind("the running Waypointer did not take the request: ", 0), 0u) << error;
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

}  // namespace
}  // namespace waypointer::testing
