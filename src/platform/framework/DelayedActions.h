// The framework's delayed actions: they belong to the framework, not to the screen that
// scheduled them, so they run at their time even after that screen was taken down. An
// action given a guard object runs only while that object lives. Part of the Framework
// (Framework::delayedActions()); run once a frame before the screen's own update.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/ObjectRef.h"

namespace fd {

class Engine;

class DelayedActions {
  public:
    explicit DelayedActions(Engine& engine);

    // Runs `action` after `seconds` of scaled game time (a negative delay reads as 0).
    void DelayLocalAction(std::function<void()> action, double seconds, ObjectRef guard = {});
    // The same for actions that all players run at once; with one player it behaves as the
    // local one.
    void DelaySynchronizedAction(std::function<void()> action, double seconds,
                                 ObjectRef guard = {});
    std::size_t pending() const { return delayed_.size(); }

    // Runs the due actions in the order they were scheduled, each behind the engine's
    // exception boundary; actions they schedule wait for a later frame.
    void RunDue();

  private:
    struct Delayed {
        double at;
        std::function<void()> action;
        ObjectRef guard;
        bool guarded;
    };
    Engine& engine_;
    std::vector<Delayed> delayed_;
};

}  // namespace fd
