/*
 * Counts the monitors that the three event monitor classes install in a fake service, and checks
 * that stopping or destroying them takes every one away.
 */
#include "trigger/EventMonitor.hpp"

#include <gtest/gtest.h>

#include "testing/FakeEventMonitorService.hpp"
#include "trigger/GlobalEventMonitor.hpp"
#include "trigger/LocalEventMonitor.hpp"

namespace waypointer {
namespace {

TEST(EventMonitor, InstallsAPairAndStopRemovesEveryMonitorEvenAfterADoubleStart) {
    testing::FakeEventMonitorService service;
    int handled = 0;
    EventMonitor monitor(service, eventMaskFor(EventType::mouseMoved),
                         [&](const OptionalEvent&) { ++handled; });
    monitor.stop();  // never started: nothing to remove
    monitor.start();
    monitor.start();
    // Two starts leave one pair. A second pair would double the handling and could outlive the
    // stop.
    EXPECT_EQ(service.installedCount(), 2u);

    service.send(Event{EventType::mouseMoved, 0, 0});
    // Outside the mask, so it is not counted. The mouse move is handled once although two monitors
    // are installed.
    service.send(Event{EventType::flagsChanged, 0, 0});
    EXPECT_EQ(handled, 1);

    monitor.stop();
    EXPECT_EQ(service.installedCount(), 0u);
}

TEST(SingleScopeEventMonitor, EachInstallsOneMonitorAndRemovesItWhenDestroyed) {
    testing::FakeEventMonitorService service;
    {
        GlobalEventMonitor global(service, eventMaskFor(EventType::mouseMoved),
                                  [](const OptionalEvent&) {});
        // A local handler hands an event back, unlike a global one, which returns nothing.
        LocalEventMonitor local(service, eventMaskFor(EventType::mouseMoved),
                                [](const OptionalEvent& event) { return event; });
        global.start();
        local.start();
        // The second start adds nothing: the two are one global and one local monitor.
        local.start();
        EXPECT_EQ(service.installedCount(), 2u);
    }
    EXPECT_EQ(service.installedCount(), 0u);
}

}  // namespace
}  // namespace waypointer
