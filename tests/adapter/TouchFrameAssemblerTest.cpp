/*
 * Feeds hand-written evdev sequences to a TouchFrameAssembler and compares the frames it gives
 * back. Slot, id and position events build up state, and a SYN_REPORT turns that state into a
 * frame. The table test looks only at identities and phases, through framesOf(); the second test
 * feeds events directly to check positions, time and pad size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "touchpad/TouchFrameAssembler.hpp"

namespace waypointer::testing {

using namespace linux_platform;

namespace {

using P = TouchPhase;

// A pad of 0..1000 × 0..500 units at 10 units per millimetre: 100 × 50 mm.
const TouchpadAxes axes{{0, 1000, 10}, {0, 500, 10}, 5};

// An input event without its time, which framesOf() fills in. The fields are plain ints so that
// the constants and -1 can be written without casts.
struct Recorded {
    int type;
    int code;
    int value;
};

constexpr Recorded report{EV_SYN, SYN_REPORT, 0};
// The kernel sends this when its buffer overflowed and events were lost, so the reader's picture
// of the slots is out of date.
constexpr Recorded dropped{EV_SYN, SYN_DROPPED, 0};
// Selects the slot that the id and position events after it apply to, until another slot event
// comes.
Recorded slot(int n) {
    return {EV_ABS, ABS_MT_SLOT, n};
}
// A number of 0 or more puts a finger with that identity in the current slot; -1 lifts the one
// that is there.
Recorded id(int n) {
    return {EV_ABS, ABS_MT_TRACKING_ID, n};
}
Recorded x(int v) {
    return {EV_ABS, ABS_MT_POSITION_X, v};
}
Recorded y(int v) {
    return {EV_ABS, ABS_MT_POSITION_Y, v};
}
Recorded key(int code, int value) {
    return {EV_KEY, code, value};
}

// Feeds the events 10 ms apart and keeps each frame as (identity, phase) pairs.
std::vector<std::vector<std::pair<std::int64_t, P>>> framesOf(TouchFrameAssembler& assembler,
                                                              const std::vector<Recorded>& events) {
    std::vector<std::vector<std::pair<std::int64_t, P>>> frames;
    // The microseconds are never carried into the seconds field, so a sequence has to stay below
    // 100 events to keep its times valid.
    long usec = 0;
    for (const Recorded& recorded : events) {
        input_event event{};
        event.input_event_usec = usec += 10000;
        event.type = static_cast<__u16>(recorded.type);
        event.code = static_cast<__u16>(recorded.code);
        event.value = recorded.value;
        if (const auto frame = assembler.feed(event)) {
            std::vector<std::pair<std::int64_t, P>> touches;
            for (const Touch& touch : frame->touches) {
                touches.emplace_back(touch.identity, touch.phase);
            }
            frames.push_back(touches);
        }
    }
    return frames;
}

using Frames = std::vector<std::vector<std::pair<std::int64_t, P>>>;

// Touches are compared in order: lifted fingers come first, then those still down. In the first
// case finger 10 goes from x 100 to 105 while 11 and 12 lift, which gives 11 ended, 12 ended, 10
// moved. The report before it follows only a timestamp and still gives a frame, with all three
// stationary.
TEST(TouchFrameAssembler, TurnsRecordedEventSequencesIntoFrames) {
    const struct {
        const char* name;
        std::vector<Recorded> events;
        // Identity -1 stands for a finger that the pad counts but has no slot for: with two slots
        // in use, BTN_TOOL_TRIPLETAP adds one such touch, listed last. In the SYN_DROPPED case the
        // move to x 15 never shows, because no report came before the loss.
        Frames frames;
    } cases[] = {
        {"three fingers come down, rest, and two lift",
         {slot(0),
          id(10),
          x(100),
          y(100),
          slot(1),
          id(11),
          x(200),
          y(100),
          slot(2),
          id(12),
          x(300),
          y(100),
          key(BTN_TOUCH, 1),
          key(BTN_TOOL_TRIPLETAP, 1),
          report,
          {EV_MSC, MSC_TIMESTAMP, 7000},
          report,
          slot(0),
          x(105),
          slot(1),
          id(-1),
          slot(2),
          id(-1),
          key(BTN_TOOL_TRIPLETAP, 0),
          key(BTN_TOOL_FINGER, 1),
          report,
          slot(0),
          id(-1),
          key(BTN_TOUCH, 0),
          key(BTN_TOOL_FINGER, 0),
          report},
         {{{10, P::began}, {11, P::began}, {12, P::began}},
          {{10, P::stationary}, {11, P::stationary}, {12, P::stationary}},
          {{11, P::ended}, {12, P::ended}, {10, P::moved}},
          {{10, P::ended}}}},
        {"a slot's finger replaced within one frame",
         {slot(0), id(1), x(10), y(10), report, id(-1), id(2), x(500), report},
         {{{1, P::began}}, {{1, P::ended}, {2, P::began}}}},
        {"a finger that came and went between two reports is never shown",
         {slot(0), id(1), x(10), report, slot(1), id(2), id(-1), report},
         {{{1, P::began}}, {{1, P::stationary}}}},
        {"a SYN_DROPPED: the sync events bring the lost changes",
         {slot(0), id(1), x(10), slot(1), id(2), x(20), report, slot(0), x(15), dropped,
          // libevdev's sync: slot 0 lifted meanwhile, slot 1 has another finger now.
          slot(0), id(-1), slot(1), id(-1), id(3), x(700), y(300), slot(1), report, x(710), report},
         {{{1, P::began}, {2, P::began}},
          {{1, P::ended}, {2, P::ended}, {3, P::began}},
          {{3, P::moved}}}},
        {"a pad tracking two fingers but sensing three counts the third",
         {slot(0), id(1), x(10), slot(1), id(2), x(20), key(BTN_TOOL_DOUBLETAP, 1), report,
          key(BTN_TOOL_DOUBLETAP, 0), key(BTN_TOOL_TRIPLETAP, 1), report, slot(1), id(-1),
          key(BTN_TOOL_TRIPLETAP, 0), key(BTN_TOOL_FINGER, 1), report},
         {{{1, P::began}, {2, P::began}},
          {{1, P::stationary}, {2, P::stationary}, {-1, P::began}},
          {{2, P::ended}, {1, P::stationary}, {-1, P::ended}}}},
        {"BTN_TOUCH released ends every finger",
         {slot(0), id(1), slot(1), id(2), report, key(BTN_TOUCH, 0), report},
         {{{1, P::began}, {2, P::began}}, {{1, P::ended}, {2, P::ended}}}},
        {"a slot out of range and a repeated id are not taken as new fingers",
         {slot(9), id(7), slot(0), id(1), report, slot(1), id(1), report},
         {{{1, P::began}}, {{1, P::ended}, {1, P::began}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new assembler, since fingers stay down across reports and several
        // cases end with one still on the pad.
        TouchFrameAssembler assembler(axes);
        EXPECT_EQ(framesOf(assembler, c.events), c.frames);
    }
}

TEST(TouchFrameAssembler, PositionsAreNormalisedAndTheSizeFollowsTheResolution) {
    TouchFrameAssembler assembler(axes);
    // 1000 units at 10 per millimetre are 100 mm, which at 72 points to the inch make about 283.5
    // points; the height of 50 mm makes about 141.7.
    EXPECT_NEAR(assembler.deviceSize().width, 100 / 25.4 * 72, 1e-9);
    EXPECT_NEAR(assembler.deviceSize().height, 50 / 25.4 * 72, 1e-9);

    input_event event{};
    event.type = EV_ABS;
    // No slot event is sent, so these apply to the slot the assembler starts on. The results are
    // ignored because no report has closed the frame yet.
    for (const auto& [code, value] :
         {std::pair{ABS_MT_TRACKING_ID, 4}, {ABS_MT_POSITION_X, 250}, {ABS_MT_POSITION_Y, 100}}) {
        event.code = static_cast<__u16>(code);
        event.value = value;
        assembler.feed(event);
    }
    event.type = EV_SYN;
    event.code = SYN_REPORT;
    // Seconds and microseconds join into one value: 12 s and 500000 µs make 12.5.
    event.input_event_sec = 12;
    event.input_event_usec = 500000;
    const auto frame = assembler.feed(event);
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->timestamp, 12.5);
    ASSERT_EQ(frame->touches.size(), 1u);
    // Device y grows downwards; touches have their origin at the bottom left.
    EXPECT_EQ(frame->touches[0].normalizedPosition, (Point{0.25, 0.8}));

    // A pad that gives no resolution counts as 100 mm wide, keeping its aspect.
    const TouchFrameAssembler unknown(TouchpadAxes{{0, 3000, 0}, {0, 1500, 0}, 2});
    // 3000 by 1500 units must give a ratio of 2, whatever size is assumed.
    EXPECT_NEAR(unknown.deviceSize().width / unknown.deviceSize().height, 2, 1e-9);
}

}  // namespace
}  // namespace waypointer::testing
