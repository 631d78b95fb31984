// A local clock that stands still at a reading the test sets, moved only by the offset.
#pragma once

#include "platform/io/LocalClock.h"

namespace fd {

class FixedLocalClock final : public LocalClock {
  public:
    FixedLocalClock() = default;
    explicit FixedLocalClock(const LocalDateTime& reading) : reading_(reading) {}

    LocalDateTime Now() const override { return AddSeconds(reading_, OffsetSeconds()); }
    void Set(const LocalDateTime& reading) { reading_ = reading; }

  private:
    LocalDateTime reading_{2024, 1, 1, 12, 0, 0};
};

}  // namespace fd
