/*
 * Reduces touches to what gesture recognition can test: a packed count by phase, and distances in
 * points. Touches from two frames are paired by identity, not by their place in the list.
 */
#include "trigger/TouchUtil.hpp"

#include <algorithm>
#include <cmath>

namespace waypointer {

namespace {

Point inPoints(const Touch& touch) {
    return {touch.normalizedPosition.x * touch.deviceSize.width,
            touch.normalizedPosition.y * touch.deviceSize.height};
}

}  // namespace

std::int64_t TouchUtil::touchPhaseCounts(const std::vector<Touch>& touches) {
    std::int64_t counts = 0;
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::began:
                counts += 1;
                break;
            case TouchPhase::moved:
            case TouchPhase::stationary:
                // Each count has four bits, so the packing holds up to 15 touches per phase: 16 in
                // contact would give 256, the same as one ended.
                counts += 16;
                break;
            case TouchPhase::ended:
                counts += 256;
                break;
            case TouchPhase::cancelled:
                break;
        }
    }
    return counts;
}

bool TouchUtil::movedBeyond(const Touch& a, const Touch& b, double distance) {
    const Point pa = inPoints(a);
    const Point pb = inPoints(b);
    // The axes are tested separately: 40 points along both stays within a distance of 50, although
    // the straight line is about 57.
    return std::abs(pa.x - pb.x) > distance || std::abs(pa.y - pb.y) > distance;
}

bool TouchUtil::stayedWithin(const std::vector<Touch>& restTouches,
                             const std::vector<Touch>& touches, double distance) {
    return std::none_of(restTouches.begin(), restTouches.end(), [&](const Touch& rest) {
        const auto partner = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.identity == rest.identity;
        });
        return partner != touches.end() && movedBeyond(rest, *partner, distance);
    });
}

}  // namespace waypointer
