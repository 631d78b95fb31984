#include "platform/io/LocalClock.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fd {

void LocalClock::SetOffsetHours(double hours) {
    if (!std::isfinite(hours) || std::fabs(hours) > kMaxOffsetHours) {
        // Six significant digits: a huge offset reads 1e+300, not three hundred digits.
        std::ostringstream text;
        text << "clock offset of " << hours << " hours is out of range (at most "
             << static_cast<long>(kMaxOffsetHours) << " either way)";
        throw std::invalid_argument(text.str());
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
