/*
 * Sends synthetic keys, clicks and motion to a running X server with xdotool and checks what the
 * input monitors are handed. A typical test adds monitors with an event mask, sends input, polls
 * until an expected late event has arrived, and then compares the recorded list with the exact
 * one. That wait is needed because delivery is asynchronous, and an early comparison would see a
 * partial list. Modifiers, locks and the pointer are state of the server and not of the test
 * objects, so a test also releases what it pressed.
 */
#include "x11/XInputEventMonitorService.hpp"

#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DesktopSession.hpp"
#include "SavedModifierMap.hpp"
#include "x11/XcbConnection.hpp"

using waypointer::EventMask;
using waypointer::eventMaskFor;
using waypointer::EventMonitorService;
using waypointer::EventType;
using waypointer::OptionalEvent;
using waypointer::Subscription;
using waypointer::linux_platform::XcbConnection;
using waypointer::linux_platform::XInputEventMonitorService;
using waypointer::testing_support::SavedModifierMap;
using waypointer::testing_support::waitUntil;
using waypointer::testing_support::xdotool;

namespace {

// The part of an event the tests compare; position and motion stay out of it. The defaulted
// equality covers the three fields, so an event of the right type with the wrong flags or button
// does not match.
struct Seen {
    EventType type;
    std::uint64_t flags;
    std::int64_t button;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{type " << static_cast<int>(seen.type) << ", flags 0x" << std::hex << seen.flags
               << std::dec << ", button " << seen.button << "}";
}

// What one monitor received.
class Recorder {
public:
    // The handler captures this, so the recorder must outlive the subscription. The tests declare
    // recorders first, and destruction in reverse order then ends the subscription before the
    // recorder.
    EventMonitorService::GlobalHandler global() {
        return [this](const OptionalEvent& event) { record(event); };
    }
    EventMonitorService::LocalHandler local() {
        return [this](const OptionalEvent& event) {
            record(event);
            return event;
        };
    }
    const std::vector<Seen>& events() const { return events_; }
    bool has(const Seen& seen) const {
        return std::find(events_.begin(), events_.end(), seen) != events_.end();
    }
    // The empty check comes first because back() on an empty vector is undefined and waits start
    // before the first event. Unlike has, this turns false again when a later event follows, so a
    // test can wait for the state a series ends in.
    bool lastIs(const Seen& seen) const { return !events_.empty() && events_.back() == seen; }

private:
    // A failed ASSERT_TRUE returns from this function, so an empty optional is reported and not
    // dereferenced. It needs a void function, which the local handler, returning an event, is not.
    void record(const OptionalEvent& event) {
        ASSERT_TRUE(event.has_value());
        events_.push_back({event->type, event->modifierFlags, event->buttonNumber});
    }

    std::vector<Seen> events_;
};

class RecordingLog : public waypointer::Log {
public:
    void write(waypointer::LogLevel, const std::string& message) override {
        lines.push_back(message);
    }
    std::vector<std::string> lines;
};

constexpr EventMask everyEvent = ~EventMask{0};
constexpr EventMask otherMouse = eventMaskFor(EventType::otherMouseDown) |
                                 eventMaskFor(EventType::otherMouseUp) |
                                 eventMaskFor(EventType::otherMouseDragged);
constexpr EventMask flagsChanged = eventMaskFor(EventType::flagsChanged);

// A modifier change is expected with button 0. The flag values in the tests are 0x10000 for Caps
// Lock, 0x20000 for Shift, 0x40000 for Control, 0x80000 for Alt and 0x100000 for Super; modifiers
// held together add up.
Seen flags(std::uint64_t value) {
    return {EventType::flagsChanged, value, 0};
}

class XInputEventMonitorServiceTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so a line in the log here comes from starting the
    // service. The fatal assertion then skips the test body, and front() is evaluated just on that
    // failure, when there is a line to show.
    void SetUp() override { ASSERT_TRUE(log.lines.empty()) << log.lines.front(); }

    RecordingLog log;
    XcbConnection connection;
    XInputEventMonitorService service{connection, log};
};

// Alt goes down first, so the reports are 0x80000 and then 0x80000 + 0x100000 = 0x180000: a change
// carries the whole set of held modifiers, not just the one that moved.
TEST_F(XInputEventMonitorServiceTest, ReportsModifierChangesAsFlags) {
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(flagsChanged, recorder.global());

    ASSERT_TRUE(xdotool({"keydown", "alt", "super"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(0x180000)); }));
    EXPECT_EQ(recorder.events().front(), flags(0x80000));
    EXPECT_NE(connection.lastUserTime(), 0U);

    ASSERT_TRUE(xdotool({"keyup", "alt", "super"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(0)); }));

    const struct {
        const char* key;
        std::uint64_t flag;
    } modifiers[] = {{"shift", 0x20000}, {"ctrl", 0x40000}};
    for (const auto& modifier : modifiers) {
        SCOPED_TRACE(modifier.key);
        ASSERT_TRUE(xdotool({"keydown", modifier.key}));
        ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(modifier.flag)); }));
        ASSERT_TRUE(xdotool({"keyup", modifier.key}));
        ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(0)); }));
    }

    // NumLock has no flag of its own: toggling it changes nothing we report.
    const auto before = recorder.events().size();
    // The two NumLock taps cancel out and leave the lock as it was. Shift comes last as a marker:
    // reports caused by NumLock would stand before its two and break the comparison.
    ASSERT_TRUE(xdotool({"key", "Num_Lock", "key", "Num_Lock", "key", "shift"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.events().size() == before + 2; }));
    EXPECT_EQ(std::vector<Seen>(recorder.events().begin() + before, recorder.events().end()),
              (std::vector<Seen>{flags(0x20000), flags(0)}));
}

// With Super split from Hyper, Super is whichever modifier now carries it, and Mod4 (Hyper
// now) is none of ours.
TEST_F(XInputEventMonitorServiceTest, SuperIsTheModifierTheMapGivesItWhileRunning) {
    // The monitor is added before the map changes, so the service has to pick up the new
    // assignment while running instead of reading it once at the start.
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(flagsChanged, recorder.global());
    const SavedModifierMap saved;
    ASSERT_EQ(QProcess::execute("xmodmap", {"-e", "clear mod4", "-e", "add mod3 = Super_L Super_R",
                                            "-e", "add mod4 = Hyper_L"}),
              0);

    // Three taps give six changes. If Mod4 still counted as Super, the Hyper_L tap would show
    // 0x120000, Shift plus Super, where 0x20000 is expected.
    ASSERT_TRUE(xdotool({"key", "super", "key", "Hyper_L", "key", "alt"}));
    // Hyper_L is the second level of its key: it comes with Shift, and with nothing more.
    ASSERT_TRUE(waitUntil([&] { return recorder.events().size() >= 6; }));
    EXPECT_EQ(recorder.events(), (std::vector<Seen>{flags(0x100000), flags(0), flags(0x20000),
                                                    flags(0), flags(0x80000), flags(0)}));
}

// A tap leaves the lock on after the key is up, so the click made with Alt and Super held carries
// 0x10000 + 0x80000 + 0x100000 = 0x190000.
TEST_F(XInputEventMonitorServiceTest, CapsLockStaysInTheFlagsWhileLocked) {
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(everyEvent, recorder.global());

    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(0x10000)); }));
    ASSERT_TRUE(xdotool({"keydown", "alt", "super", "click", "2"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.lastIs({EventType::otherMouseUp, 0x190000, 2}); }));

    // The second tap turns the lock off again; without it the flags would stay at 0x10000 and the
    // server would keep the lock after the test.
    ASSERT_TRUE(xdotool({"keyup", "alt", "super", "key", "Caps_Lock"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.lastIs(flags(0)); }));
}

// Shift goes down before the button and comes up after it, so the down, the drag and the up must
// each carry 0x20000. The mask leaves out flagsChanged, so Shift adds no entries of its own.
TEST_F(XInputEventMonitorServiceTest, MiddleButtonDragCarriesTheButtonAndTheFlags) {
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(otherMouse, recorder.global());

    ASSERT_TRUE(xdotool({"keydown", "shift", "mousedown", "2", "mousemove_relative", "5", "5",
                         "mouseup", "2", "keyup", "shift"}));
    const Seen up{EventType::otherMouseUp, 0x20000, 2};
    ASSERT_TRUE(waitUntil([&] { return recorder.has(up); }));
    EXPECT_EQ(recorder.events(), (std::vector<Seen>{{EventType::otherMouseDown, 0x20000, 2},
                                                    {EventType::otherMouseDragged, 0x20000, 2},
                                                    up}));
}

// X buttons 1 and 3 are expected as 0 and 1. Buttons 4 to 7 are wheel steps and report nothing,
// and from 8 on the number is the X one less 5: 8 gives 3, 9 gives 4, 10 gives 5. Nine clicks
// therefore leave five pairs.
TEST_F(XInputEventMonitorServiceTest, NumbersButtonsAndIgnoresTheWheel) {
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(everyEvent, recorder.global());

    ASSERT_TRUE(xdotool({"click", "1", "click", "3", "click", "4", "click", "5", "click", "6",
                         "click", "7", "click", "8", "click", "9", "click", "10"}));
    const Seen lastUp{EventType::otherMouseUp, 0, 5};
    ASSERT_TRUE(waitUntil([&] { return recorder.has(lastUp); }));
    EXPECT_EQ(recorder.events(), (std::vector<Seen>{{EventType::leftMouseDown, 0, 0},
                                                    {EventType::leftMouseUp, 0, 0},
                                                    {EventType::rightMouseDown, 0, 1},
                                                    {EventType::rightMouseUp, 0, 1},
                                                    {EventType::otherMouseDown, 0, 3},
                                                    {EventType::otherMouseUp, 0, 3},
                                                    {EventType::otherMouseDown, 0, 4},
                                                    {EventType::otherMouseUp, 0, 4},
                                                    {EventType::otherMouseDown, 0, 5},
                                                    lastUp}));
}

// The same step is made with no button and then with X buttons 1, 3 and 8 held. The held button
// decides both the event type and the number; without one the step is mouseMoved with button 0.
TEST_F(XInputEventMonitorServiceTest, MotionIsADragOfTheHeldButton) {
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(everyEvent, recorder.global());

    ASSERT_TRUE(xdotool({"mousemove_relative",
                         "3",
                         "0",
                         "mousedown",
                         "1",
                         "mousemove_relative",
                         "3",
                         "0",
                         "mouseup",
                         "1",
                         "mousedown",
                         "3",
                         "mousemove_relative",
                         "3",
                         "0",
                         "mouseup",
                         "3",
                         "mousedown",
                         "8",
                         "mousemove_relative",
                         "3",
                         "0",
                         "mouseup",
                         "8"}));
    ASSERT_TRUE(waitUntil([&] { return recorder.has({EventType::otherMouseUp, 0, 3}); }));
    std::vector<Seen> motions;
    // Drops the six press and release types instead of picking out the motion ones, so an
    // unexpected kind of event stays in the list and fails the comparison.
    for (const Seen& seen : recorder.events()) {
        if (seen.type != EventType::leftMouseDown && seen.type != EventType::leftMouseUp &&
            seen.type != EventType::rightMouseDown && seen.type != EventType::rightMouseUp &&
            seen.type != EventType::otherMouseDown && seen.type != EventType::otherMouseUp) {
            motions.push_back(seen);
        }
    }
    EXPECT_EQ(motions, (std::vector<Seen>{{EventType::mouseMoved, 0, 0},
                                          {EventType::leftMouseDragged, 0, 0},
                                          {EventType::rightMouseDragged, 0, 1},
                                          {EventType::otherMouseDragged, 0, 3}}));
}

// The pointer stops at the screen's corner; the motion the device makes is still reported, in
// points with y growing upwards.
TEST_F(XInputEventMonitorServiceTest, MotionPastTheScreensEdgeIsReported) {
    // From (1, 1) the corner leaves room for one pixel each way, yet the full offsets are
    // expected. (-3, -2) becomes {-3, 2} because X counts y downwards, and (-4, 0) keeps its
    // values. The absolute move that places the pointer is expected to add no entry.
    std::vector<waypointer::Offset> motions;
    const Subscription monitor = service.addGlobalMonitor(
        eventMaskFor(EventType::mouseMoved), [&](const OptionalEvent& event) {
            motions.push_back(event->motion.value_or(waypointer::Offset{}));
        });

    ASSERT_TRUE(xdotool({"mousemove", "1", "1", "mousemove_relative", "--", "-3", "-2",
                         "mousemove_relative", "--", "-4", "0"}));
    ASSERT_TRUE(waitUntil([&] { return motions.size() == 2; }));
    EXPECT_EQ(motions, (std::vector<waypointer::Offset>{{-3, 2}, {-4, 0}}));
    EXPECT_EQ(QCursor::pos(), QPoint(0, 0));
}

// The click comes before the Shift tap, so once the Shift release has arrived the click has been
// dealt with too. The empty list of the cancelled monitor then means that it was left out and not
// merely late.
TEST_F(XInputEventMonitorServiceTest, DeliversOnlyWhatAMaskAsksForAndNothingAfterRemoval) {
    Recorder flagsOnly;
    Recorder downsOnly;
    Recorder removed;
    const Subscription flagsMonitor = service.addGlobalMonitor(flagsChanged, flagsOnly.global());
    const Subscription downsMonitor =
        service.addGlobalMonitor(eventMaskFor(EventType::otherMouseDown), downsOnly.global());
    service.addGlobalMonitor(everyEvent, removed.global()).cancel();

    ASSERT_TRUE(xdotool({"click", "2", "key", "shift"}));
    ASSERT_TRUE(waitUntil([&] { return flagsOnly.lastIs(flags(0)); }));
    EXPECT_EQ(flagsOnly.events(), (std::vector<Seen>{flags(0x20000), flags(0)}));
    EXPECT_EQ(downsOnly.events(), (std::vector<Seen>{{EventType::otherMouseDown, 0, 2}}));
    EXPECT_TRUE(removed.events().empty());
}

// Relies on monitors being served in the order they were added. On the first click, once cancels
// itself and remover cancels laterMonitor before its turn comes; on the second, remover alone is
// left. That makes 1, 2 and 0 events. The second click also cancels laterMonitor again, which must
// do no harm.
TEST_F(XInputEventMonitorServiceTest, HandlersMayRemoveMonitorsWhileAnEventIsDelivered) {
    const EventMask downs = eventMaskFor(EventType::otherMouseDown);
    Recorder once;
    Recorder remover;
    Recorder removedByOther;
    Subscription onceMonitor;
    Subscription laterMonitor;
    onceMonitor = service.addGlobalMonitor(downs, [&](const OptionalEvent& event) {
        once.global()(event);
        onceMonitor.cancel();
    });
    const Subscription removerMonitor =
        service.addGlobalMonitor(downs, [&](const OptionalEvent& event) {
            remover.global()(event);
            laterMonitor.cancel();
        });
    laterMonitor = service.addGlobalMonitor(downs, removedByOther.global());

    ASSERT_TRUE(xdotool({"click", "2", "click", "2"}));
    ASSERT_TRUE(waitUntil([&] { return remover.events().size() == 2; }));
    EXPECT_EQ(once.events().size(), 1U);
    EXPECT_TRUE(removedByOther.events().empty());
}

// Our own windows: pointer events over them and key changes while one has focus go to the
// local monitors only; a drag that starts over one stays local until the button goes up.
TEST_F(XInputEventMonitorServiceTest, EventsForOwnWindowsGoToLocalMonitorsOnly) {
    Recorder global;
    Recorder local;
    const Subscription globalMonitor = service.addGlobalMonitor(everyEvent, global.global());
    const Subscription localMonitor = service.addLocalMonitor(everyEvent, local.local());
    QWidget window;
    window.setGeometry(200, 200, 300, 200);
    window.show();
    window.activateWindow();
    // Both conditions are needed: pointer events are sorted by the window they fall on, which must
    // be on screen, and key changes by whether one of our windows has the focus.
    ASSERT_TRUE(waitUntil([&] {
        return window.windowHandle()->isExposed() && QGuiApplication::focusWindow() != nullptr;
    }));
    const QPoint centre = window.geometry().center();
    // Raw motion carries no position: each step is seen before the pointer moves on.
    const auto step = [&](const QStringList& input, const Seen& expected) {
        // A fatal assertion here leaves the lambda but not the test. Accepting the event from
        // either recorder lets a misrouted one end the wait at once, and the comparisons below
        // then show it.
        ASSERT_TRUE(xdotool(input));
        ASSERT_TRUE(waitUntil([&] { return local.has(expected) || global.has(expected); }))
            << ::testing::PrintToString(expected);
    };

    step({"mousemove", QString::number(centre.x()), QString::number(centre.y()),
          "mousemove_relative", "1", "1"},
         {EventType::mouseMoved, 0, 0});
    step({"key", "shift"}, flags(0));
    step({"mousedown", "2"}, {EventType::otherMouseDown, 0, 2});
    // With the geometry as requested the centre is (349, 299), and x is 350 after the nudge.
    // Moving 400 to the left passes the window's edge at 200, so the release happens outside and
    // must still be local.
    step({"mousemove_relative", "--", "-400", "0", "mouseup", "2"},
         {EventType::otherMouseUp, 0, 2});
    EXPECT_EQ(local.events(), (std::vector<Seen>{{EventType::mouseMoved, 0, 0},
                                                 flags(0x20000),
                                                 flags(0),
                                                 {EventType::otherMouseDown, 0, 2},
                                                 {EventType::otherMouseDragged, 0, 2},
                                                 {EventType::otherMouseUp, 0, 2}}));
    EXPECT_TRUE(global.events().empty());

    // With the button up, the drag no longer ties the pointer to the window: this motion goes to
    // the global monitor, and the local list stays at six entries.
    ASSERT_TRUE(xdotool({"mousemove_relative", "5", "0"}));
    ASSERT_TRUE(waitUntil([&] { return !global.events().empty(); }));
    EXPECT_EQ(global.events(), (std::vector<Seen>{{EventType::mouseMoved, 0, 0}}));
    EXPECT_EQ(local.events().size(), 6U);
}

// A plain TEST, because the fixture fails on a log line and one is expected here. Adding a monitor
// must not repeat the message.
TEST(XInputEventMonitorService, WithoutAServerSaysSoOnceAndDeliversNothing) {
    RecordingLog log;
    XcbConnection connection(":4999");
    XInputEventMonitorService service(connection, log);
    Recorder recorder;
    const Subscription monitor = service.addGlobalMonitor(everyEvent, recorder.global());

    // The click goes to the real display, and processEvents gives a wrong delivery the chance to
    // run, as there is no event to wait for.
    ASSERT_TRUE(xdotool({"click", "2"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Input monitoring is off: no connection to the X server"}));
    EXPECT_TRUE(recorder.events().empty());
}

}  // namespace
