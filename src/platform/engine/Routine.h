// Timed stepwise routines, written as C++20 coroutines:
//
//   Routine Reward() {
//       co_await WaitForSeconds(1.0);   // scaled game time
//       PayOut();
//   }
//   ...
//   StartRoutine(Reward());             // on a Behaviour
//
// A routine runs its first step at once, inside StartRoutine. Each later step runs during a
// frame's routine phase once its wait is over. A routine belongs to the object it was started
// on: when that object is destroyed, the routine is dropped and never runs another step.
// An exception that escapes a step ends that routine only and is logged.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace fd {

enum class WaitKind { None, GameSeconds, RealSeconds, Frames };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double amount = 0.0;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Awaitable that records what the routine waits for; the scheduler decides when to resume.
struct WaitAwaitable {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time (a time scale of 0 holds it).
inline WaitAwaitable WaitForSeconds(double seconds) {
    return {{WaitKind::GameSeconds, seconds}};
}
// Waits this many real seconds, whatever the time scale.
inline WaitAwaitable WaitForSecondsRealtime(double seconds) {
    return {{WaitKind::RealSeconds, seconds}};
}
// Waits until the next frame's routine phase.
inline WaitAwaitable NextFrame() {
    return {{WaitKind::Frames, 1.0}};
}

}  // namespace fd
