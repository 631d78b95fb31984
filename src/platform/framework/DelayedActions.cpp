/*
 * Keeps actions in scheduling order with their absolute due time; RunDue empties each entry as it
 * comes due and erases the emptied ones after the loop.
 */
#include "platform/framework/DelayedActions.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace fd {

namespace {
// Absorbs rounding in summed times: an action due at 1.0 already runs at 0.9999999995.
constexpr double kTimeEpsilon = 1e-9;
}

DelayedActions::DelayedActions(Engine& engine) : engine_(engine) {
    delayed_.reserve(64);
}

void DelayedActions::DelayLocalAction(std::function<void()> action, double seconds,
                                      ObjectRef guard) {
    const bool guarded = guard != ObjectRef{};
    delayed_.push_back(
        {engine_.time().time() + std::max(seconds, 0.0), std::move(action), guard, guarded});
}

void DelayedActions::DelaySynchronizedAction(std::function<void()> action, double seconds,
                                             ObjectRef guard) {
    DelayLocalAction(std::move(action), seconds, guard);
}

void DelayedActions::RunDue() {
    if (delayed_.empty()) return;
    const double now = engine_.time().time();
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!delayed_[i].action || now + kTimeEpsilon < delayed_[i].at) continue;
        // Moved to a local first: the action may schedule another, and that push_back can
        // reallocate the vector. The emptied entry is erased below even when its guard has died.
        const auto action = std::move(delayed_[i].action);
        delayed_[i].action = nullptr;
        if (delayed_[i].guarded && !delayed_[i].guard.Alive()) continue;
        engine_.Guard("delayed action", nullptr, action);
    }
    std::erase_if(delayed_, [](const Delayed& d) { return !d.action; });
}

}  // namespace fd
