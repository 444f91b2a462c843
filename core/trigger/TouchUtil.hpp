#pragma once

#include <cstdint>
#include <vector>

#include "platform/TouchEvents.hpp"

namespace waypointer {

// Stateless questions about sets of touches.
class TouchUtil {
public:
    // Packs three counts into one number: 1 per beginning touch, 16 per touch in contact
    // (moved or stationary), 256 per ended touch. So N × 16 means exactly N fingers resting,
    // none beginning or ending, and bits 8 to 11 tell that some finger lifted.
    static std::int64_t touchPhaseCounts(const std::vector<Touch>& touches);
    // Whether the two touches lie more than `distance` points apart along either axis.
    static bool movedBeyond(const Touch& a, const Touch& b, double distance);
    // Whether every rest touch that is still there stayed within `distance` points.
    static bool stayedWithin(const std::vector<Touch>& restTouches,
                             const std::vector<Touch>& touches, double distance);
};

}  // namespace waypointer
