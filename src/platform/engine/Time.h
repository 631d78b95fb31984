// Frame time, scaled game time and real time, as the engine measured them at the start of
// the current frame.
#pragma once

#include <cstdint>

namespace fd {

class Time {
  public:
    // A stalled frame (a hitch, the window dragged, the phone asleep) advances game time by
    // at most this many seconds before scaling; real time is not capped.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    // Duration of the last frame, capped at kMaximumDeltaTime, then scaled by the time scale.
    double deltaTime() const { return deltaTime_; }
    // Duration of the last frame in real seconds, not capped.
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled game time since the application started.
    double time() const { return time_; }
    // Real seconds since the application started.
    double realtimeSinceStartup() const { return realtime_; }
    double timeScale() const { return timeScale_; }
    // Negative scales are treated as 0 (time stops, it never runs backwards).
    void SetTimeScale(double s) { timeScale_ = s > 0.0 ? s : 0.0; }
    std::uint64_t frameCount() const { return frameCount_; }

  private:
    friend class Engine;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double realtime_ = 0.0;
    double timeScale_ = 1.0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace fd
