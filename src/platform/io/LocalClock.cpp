#include "platform/io/LocalClock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fd {

void LocalClock::SetOffsetHours(double hours) {
    if (!std::isfinite(hours) || std::fabs(hours) > kMaxOffsetHours) {
        throw std::invalid_argument(
            "clock offset of " + std::to_string(hours) + " hours is out of range (at most " +
            std::to_string(static_cast<long>(kMaxOffsetHours)) + " either way)");
    }
    offsetHours_ = hours;
}

void LocalClock::MoveOffsetHours(double hours) {
    SetOffsetHours(offsetHours_ + hours);
}

std::int64_t LocalClock::OffsetSeconds() const {
    // In range: |offsetHours_| <= kMaxOffsetHours.
    return static_cast<std::int64_t>(std::llround(offsetHours_ * 3600.0));
}

}  // namespace fd
