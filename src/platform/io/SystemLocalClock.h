// The device's local date and time: the real time, moved by the clock's offset, in the
// process's time zone. The only place in the program that reads the wall clock.
#pragma once

#include "platform/io/LocalClock.h"

namespace fd {

class SystemLocalClock final : public LocalClock {
  public:
    LocalDateTime Now() const override;
};

}  // namespace fd
