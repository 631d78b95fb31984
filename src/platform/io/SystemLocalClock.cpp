#include "platform/io/SystemLocalClock.h"

#include <ctime>
#include <stdexcept>

namespace fd {

LocalDateTime SystemLocalClock::Now() const {
    // The offset moves the instant before the zone is applied, so daylight-saving changes
    // fall where they would on that day.
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(OffsetSeconds());
    std::tm tm{};
    if (::localtime_r(&now, &tm) == nullptr) {
        throw std::runtime_error("cannot convert the current time to local time");
    }
    return FromTm(tm);
}

}  // namespace fd
