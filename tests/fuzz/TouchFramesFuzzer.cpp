// A touchpad's event stream: any sequence of the events a multitouch pad sends, on any axes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>

#include "FuzzCheck.hpp"
#include "touchpad/TouchFrameAssembler.hpp"

using namespace waypointer;
using namespace waypointer::linux_platform;
using fuzzing::require;

namespace {

// The events that matter to the assembler, and one it ignores.
constexpr std::pair<int, int> events[] = {
    {EV_SYN, SYN_REPORT},         {EV_SYN, SYN_DROPPED},       {EV_ABS, ABS_MT_SLOT},
    {EV_ABS, ABS_MT_TRACKING_ID}, {EV_ABS, ABS_MT_POSITION_X}, {EV_ABS, ABS_MT_POSITION_Y},
    {EV_KEY, BTN_TOUCH},          {EV_KEY, BTN_TOOL_FINGER},   {EV_KEY, BTN_TOOL_DOUBLETAP},
    {EV_KEY, BTN_TOOL_TRIPLETAP}, {EV_KEY, BTN_TOOL_QUADTAP},  {EV_ABS, ABS_MT_PRESSURE},
};

// Hands out the input from front to back and gives zeros once it is used up, so even an empty
// input yields a full set of axes. It does not own the data, which must outlive it.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return offset_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[offset_++]; }
    std::int16_t int16() {
        // The high byte is read in a statement of its own because the operands of | have no fixed
        // order. Bytes 0x80 0x01 give 0x8001, which is -32767.
        const auto high = static_cast<unsigned>(byte()) << 8;
        return static_cast<std::int16_t>(high | byte());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

bool inContact(TouchPhase phase) {
    return phase != TouchPhase::ended && phase != TouchPhase::cancelled;
}

// Checks one frame against the fingers that were down after the frame before, then replaces that
// set. Frames must therefore be passed in order, with the same map each time.
void checkFrame(const TouchFrame& frame, std::map<std::int64_t, bool>& previous) {
    std::map<std::int64_t, bool> current;
    for (const Touch& touch : frame.touches) {
        const Point p = touch.normalizedPosition;
        require(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1, "positions lie on the pad");
        require(touch.deviceSize.width > 0 && touch.deviceSize.height > 0, "the pad has a size");
        if (inContact(touch.phase)) {
            require(!current.contains(touch.identity), "no two fingers in contact share an id");
            current[touch.identity] = true;
        } else {
            require(previous.contains(touch.identity), "only a finger that was down ends");
        }
    }
    for (const auto& [identity, down] : previous) {
        // A finger that was down must turn up again, either still in contact or among the touches
        // that end in this frame.
        bool seen = current.contains(identity);
        for (const Touch& touch : frame.touches) {
            seen = seen || touch.identity == identity;
        }
        require(seen, "a finger leaves only by ending");
    }
    // Ended touches were not put into current, so their ids are forgotten here and may come back
    // later as new fingers.
    previous = current;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    TouchpadAxes axes;
    // Values in braces are evaluated left to right, so the layout is fixed: 5 bytes for each axis
    // and 1 for the slot count, 11 before the first event. The numbers are passed on unfiltered,
    // negative or reversed ranges included.
    axes.x = {bytes.int16(), bytes.int16(), bytes.byte()};
    axes.y = {bytes.int16(), bytes.int16(), bytes.byte()};
    axes.slotCount = bytes.byte();
    TouchFrameAssembler assembler(axes);

    std::map<std::int64_t, bool> previous;
    // Below any time the events carry, so the first frame passes the order check.
    double lastTime = -1;
    long usec = 0;
    while (!bytes.empty()) {
        // An event takes three bytes, one for its kind and two for its value. Bytes 13, 0x01, 0x2C
        // pick entry 13 % 12 = 1, SYN_DROPPED, with the value 300.
        const auto& [type, code] = events[bytes.byte() % std::size(events)];
        input_event event{};
        // The clock moves 8000 microseconds with every event, whether or not it completes a frame,
        // so two frames cannot share an event time.
        event.input_event_usec = usec += 8000;
        event.type = static_cast<__u16>(type);
        event.code = static_cast<__u16>(code);
        // The value is signed so that 0xFFFF gives -1, which as a tracking id means that the
        // finger in the slot has lifted.
        event.value = bytes.int16();
        if (const auto frame = assembler.feed(event)) {
            require(frame->timestamp > lastTime, "frames come in time order");
            lastTime = frame->timestamp;
            checkFrame(*frame, previous);
        }
    }
    return 0;
}
