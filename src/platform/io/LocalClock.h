// The local date and time that the game sees, e.g. for the daily reward.
//
// Now() is the local reading moved by an adjustable offset in hours, so a script or a test
// can step the calendar ("clock 24" for a day later, "clock -0.5" for half an hour back)
// without touching the device's clock. Game code reads the date only through this interface;
// SystemLocalClock is the one place that reads the wall clock, FixedLocalClock serves tests.
#pragma once

#include <cstdint>

#include "platform/io/LocalDateTime.h"

namespace fd {

class LocalClock {
  public:
    // The offset may not pass this many hours either way (about 200 years).
    static constexpr double kMaxOffsetHours = 200.0 * 366.0 * 24.0;

    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const = 0;

    double offsetHours() const { return offsetHours_; }
    // Both throw std::invalid_argument, and keep the offset, when the result would not be
    // finite or would pass kMaxOffsetHours.
    void SetOffsetHours(double hours);
    // Moves the offset by `hours` (fractional and negative allowed).
    void MoveOffsetHours(double hours);

  protected:
    // The offset in whole seconds, rounded to the nearest.
    std::int64_t OffsetSeconds() const;

  private:
    double offsetHours_ = 0.0;
};

}  // namespace fd
