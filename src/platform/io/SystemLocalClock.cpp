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
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    // A leap second reads as the last second of its minute.
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    return t;
}

}  // namespace fd
