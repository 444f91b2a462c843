/*
 * Feeds the recognizer hand-written touch frames and compares the calls its delegate receives with
 * an expected list. Each table row builds its frames from finger ids, phases and slides in points,
 * so that a whole gesture reads as a timeline in seconds. The frames go to handleTouches in order,
 * and a recording delegate turns the callbacks into strings. Neighbouring rows differ in one time
 * or distance and so bracket a limit from both sides. A second test checks the phase counting and
 * the distance helpers by themselves.
 */
#include "trigger/RestToOneRecognizer.hpp"

#include <gtest/gtest.h>

#include "settings/Defaults.hpp"
#include "testing/FakeMainQueue.hpp"
#include "testing/MemoryPreferencesStore.hpp"
#include "trigger/TouchUtil.hpp"

namespace waypointer {
namespace {

using P = TouchPhase;

// A pad 300 × 200 points; fingers rest 0.1 apart on the x axis (30 points).
constexpr Size pad{300, 200};

// The slide is measured from the resting place and not from the previous frame, so 5 followed by
// 80 puts the finger 80 points out, not 85. Leaving it out means the finger is at rest.
struct Finger {
    std::int64_t id;
    P phase;
    double dx = 0;  // points slid to the right of the finger's resting place
};

// Turns points into the pad's normalized coordinates: finger 1 rests at x = 0.3, and a slide of 60
// points adds 60 / 300 = 0.2, which puts it at 0.5. The id alone fixes the resting place, so a
// finger keeps it from frame to frame.
TouchFrame frame(double t, std::vector<Finger> fingers) {
    TouchFrame made{t, {}};
    for (const Finger& f : fingers) {
        made.touches.push_back(
            {f.phase, f.id, {0.2 + 0.1 * static_cast<double>(f.id) + f.dx / pad.width, 0.5}, pad});
    }
    return made;
}

// Keeps the callbacks as strings in the order they arrive, so one vector comparison catches
// missing, extra and misordered calls alike.
class RecordingDelegate : public TriggerDelegate {
public:
    // A wrong source or an unexpected distance is recorded as "began?", which matches no expected
    // list and so fails the row.
    void triggerBegan(TriggerSource source, std::optional<float> distance) override {
        calls.push_back(source == TriggerSource::gesture && !distance ? "began" : "began?");
    }
    void triggerEnded(bool perform) override { calls.push_back(perform ? "performed" : "ended"); }
    std::vector<std::string> calls;
};

// Three fingers down and resting from 0.05 s.
std::vector<TouchFrame> threeResting() {
    return {frame(0.0, {{1, P::began}, {2, P::began}, {3, P::began}}),
            frame(0.05, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}})};
}

// Times are not shifted: the appended frames must carry times later than the 0.05 s at which
// threeResting ends. The first list is taken by value, so the caller's copy stays as it was.
std::vector<TouchFrame> then(std::vector<TouchFrame> frames, std::vector<TouchFrame> more) {
    frames.insert(frames.end(), more.begin(), more.end());
    return frames;
}

// The rows bracket the limits. After the first lift at 0.5 s, a lone finger at 0.8 s begins the
// gesture and one at 1.0 s does not. A slide of 40 points still rests and 60 does not. When a
// fourth finger lifts at 0.1 s, the other three must settle again: lifting at 0.3 s is too early,
// at 0.7 s it is accepted.
TEST(RestToOneRecognizer, RecognisesTheGestureFromRecordedFrames) {
    const struct {
        const char* name;
        std::int64_t resting;
        std::vector<TouchFrame> frames;
        // An empty list means the gesture must not begin at all. A single "began" means the frames
        // stop while it is still triggered.
        std::vector<std::string> calls;
    } cases[] = {
        {"two of three lift within the window, the last lifts later",
         3,
         then(threeResting(), {frame(0.5, {{1, P::stationary}, {2, P::ended}, {3, P::ended}}),
                               frame(0.6, {{1, P::moved, 5}}), frame(1.5, {{1, P::moved, 80}}),
                               frame(2.0, {{1, P::ended, 80}})}),
         {"began", "performed"}},
        {"the two lift one after the other",
         3,
         then(threeResting(),
              {frame(0.5, {{1, P::stationary}, {2, P::stationary}, {3, P::ended}}),
               frame(0.6, {{1, P::stationary}, {2, P::stationary}}),
               frame(0.7, {{1, P::stationary}, {2, P::ended}}), frame(0.8, {{1, P::moved}})}),
         {"began"}},
        {"one finger is left only 0.5 s after the first lift",
         3,
         then(threeResting(),
              {frame(0.5, {{1, P::stationary}, {2, P::stationary}, {3, P::ended}}),
               frame(0.9, {{1, P::stationary}, {2, P::ended}}), frame(1.0, {{1, P::moved}})}),
         {}},
        {"the resting fingers slid 60 points before lifting",
         3,
         then(threeResting(),
              {frame(0.3, {{1, P::moved, 60}, {2, P::moved, 60}, {3, P::moved, 60}}),
               frame(0.5, {{1, P::stationary, 60}, {2, P::ended, 60}, {3, P::ended, 60}}),
               frame(0.6, {{1, P::moved, 60}})}),
         {}},
        {"sliding 40 points is still resting",
         3,
         then(threeResting(),
              {frame(0.3, {{1, P::moved, 40}, {2, P::moved, 40}, {3, P::moved, 40}}),
               frame(0.5, {{1, P::stationary, 40}, {2, P::ended, 40}, {3, P::ended, 40}}),
               frame(0.6, {{1, P::moved, 40}})}),
         {"began"}},
        {"four touch, one lifts, the others lift before settling",
         3,
         {frame(0.0, {{1, P::began}, {2, P::began}, {3, P::began}, {4, P::began}}),
          frame(0.05,
                {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}, {4, P::stationary}}),
          frame(0.1, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}, {4, P::ended}}),
          frame(0.2, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}}),
          frame(0.3, {{1, P::stationary}, {2, P::ended}, {3, P::ended}}),
          frame(0.35, {{1, P::moved}})},
         {}},
        {"four touch, one lifts, the three rest 0.4 s later",
         3,
         {frame(0.0, {{1, P::began}, {2, P::began}, {3, P::began}, {4, P::began}}),
          frame(0.1, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}, {4, P::ended}}),
          frame(0.2, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}}),
          frame(0.6, {{1, P::stationary}, {2, P::stationary}, {3, P::stationary}}),
          frame(0.7, {{1, P::stationary}, {2, P::ended}, {3, P::ended}}),
          frame(0.8, {{1, P::moved}})},
         {"began"}},
        {"one resting finger is the same as one finger left",
         1,
         {frame(0.0, {{1, P::began}}), frame(0.05, {{1, P::stationary}}),
          frame(0.1, {{1, P::moved, 10}}), frame(0.2, {{1, P::ended, 10}})},
         {}},
        {"a second finger put down while triggered performs",
         3,
         then(threeResting(),
              {frame(0.5, {{1, P::stationary}, {2, P::ended}, {3, P::ended}}),
               frame(0.6, {{1, P::moved}}), frame(0.9, {{1, P::stationary}, {5, P::began}}),
               frame(1.0, {{1, P::stationary}, {5, P::stationary}}),
               frame(1.1, {{1, P::stationary}, {5, P::ended}}), frame(1.2, {{1, P::moved}})}),
         {"began", "performed"}},
        {"an empty frame ends a triggered gesture",
         3,
         then(threeResting(), {frame(0.5, {{1, P::stationary}, {2, P::ended}, {3, P::ended}}),
                               frame(0.6, {{1, P::moved}}), frame(0.7, {})}),
         {"began", "performed"}},
    };
    // Store, queue, defaults and recognizer are built anew for each row, so no touch history or
    // setting leaks into the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryPreferencesStore store;
        testing::FakeMainQueue queue;
        Defaults defaults(store, queue);
        defaults.restToOneTouches().setValue(c.resting);
        // Declared before the recognizer, which is given a plain pointer to it: locals are
        // destroyed in reverse order, so the delegate outlives the recognizer.
        RecordingDelegate delegate;
        RestToOneRecognizer recognizer(defaults);
        recognizer.setDelegate(&delegate);
        for (const TouchFrame& f : c.frames) {
            recognizer.handleTouches(f);
        }
        EXPECT_EQ(delegate.calls, c.calls);
    }
}

TEST(TouchUtil, CountsPhasesAndPairsRestingFingersByIdentity) {
    const auto touches =
        frame(0,
              {{1, P::began}, {2, P::moved}, {3, P::stationary}, {4, P::ended}, {5, P::cancelled}})
            .touches;
    // The sum is 289, or 0x121: counts of one, two and one in neighbouring hexadecimal digits.
    // Moved and stationary share a digit, and the five touches make only four terms.
    EXPECT_EQ(TouchUtil::touchPhaseCounts(touches), 1 + 16 + 16 + 256);

    const auto rest = frame(0, {{1, P::stationary}, {2, P::stationary}}).touches;
    // A finger without a partner is left out; one that slid beyond the distance is not.
    EXPECT_TRUE(TouchUtil::stayedWithin(rest, frame(1, {{1, P::moved, 49}}).touches, 50));
    // Shows that pairing goes by id. Finger 2 rests at 120 points and ends at 69, which is 51 from
    // its own place but only 21 from finger 1's at 90. Pairing with the nearest finger would
    // wrongly accept it.
    EXPECT_FALSE(TouchUtil::stayedWithin(rest, frame(1, {{2, P::ended, -51}}).touches, 50));
    Touch lower = rest[0];
    // Vertical positions are fractions of the height, so 51 points are 51 / 200 = 0.255 here, just
    // past the limit of 50.
    lower.normalizedPosition.y -= 51 / pad.height;
    EXPECT_TRUE(TouchUtil::movedBeyond(rest[0], lower, 50));
}

}  // namespace
}  // namespace waypointer
