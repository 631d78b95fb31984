// The one source of time. The engine reads it once per frame; nothing else in the game may
// read a clock. Applications use SteadyClock; tests and headless runs use ManualClock and
// advance it by hand.
#pragma once

#include <chrono>

namespace fd {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since some fixed point; never goes backwards.
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    // Moves time forward; negative steps are ignored so time never runs backwards.
    void Advance(double seconds) {
        if (seconds > 0.0) now_ += seconds;
    }

  private:
    double now_ = 0.0;
};

}  // namespace fd
