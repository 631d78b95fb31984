#include "platform/render/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

// The browser build is made without threads: there the pool is the caller alone.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define FD_POOL_THREADS 0
#else
#define FD_POOL_THREADS 1
#endif

namespace fd {

namespace {

// How long a thread keeps looking for the next job, and the caller for the last part, before
// it sleeps: a frame's jobs come a few at a time, well within this. After a Ready, the job is
// being prepared: the threads wait for it longer.
constexpr std::chrono::microseconds kSpin{30};
constexpr std::chrono::microseconds kReadySpin{1000};

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Until `value` differs from `old`: a spin of about `spin`, then a sleep. Returns the new
// value.
template <class T>
T AwaitChange(const std::atomic<T>& value, T old, std::chrono::microseconds spin = kSpin) {
#if FD_POOL_THREADS
    T now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    const auto until = std::chrono::steady_clock::now() + spin;
    for (;;) {
        for (int k = 0; k < 32; ++k) {
            Pause();
            now = value.load(std::memory_order_acquire);
            if (now != old) return now;
        }
        if (std::chrono::steady_clock::now() >= until) break;
    }
    while ((now = value.load(std::memory_order_acquire)) == old) {
        value.wait(old, std::memory_order_acquire);
    }
    return now;
#else
    (void)old;  // never called: the pool is the caller alone
    (void)spin;
    return value.load(std::memory_order_acquire);
#endif
}

}  // namespace

WorkerPool::WorkerPool(int count) {
#if FD_POOL_THREADS
    const int wanted = std::clamp(count, 1, kMaxCount);
    threads_.reserve(static_cast<std::size_t>(wanted - 1));
    for (int worker = 1; worker < wanted; ++worker) {
        try {
            threads_.emplace_back([this, worker] { Serve(worker); });
        } catch (const std::system_error&) {
            break;  // fewer threads, the same pictures
        }
    }
    count_ = static_cast<int>(threads_.size()) + 1;
#else
    (void)count;
#endif
}

WorkerPool::~WorkerPool() {
    if (threads_.empty()) return;
    stopping_.store(true, std::memory_order_relaxed);  // seen with the generation below
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Wake() {
    // A wake-up costs the one who asks for it; the first thread up wakes the rest.
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_one();
}

void WorkerPool::Ready() {
    if (threads_.empty()) return;
    Wake();
}

void WorkerPool::Start(int parts, void* context, Call call) {
    // The last job is closed to late takers before its parts change: a thread that read its
    // place in it before this fails its compare-exchange below, and one that reads the new
    // count (which the release orders after this) also sees the job closed.
    next_.store(next_.load(std::memory_order_relaxed) | kClosed, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    call_.store(call, std::memory_order_relaxed);
    parts_.store(parts, std::memory_order_release);
    done_.store(0, std::memory_order_relaxed);
    const std::uint32_t job = generation_.load(std::memory_order_relaxed) + 1;
    job_.store(job, std::memory_order_relaxed);
    // Names the job for the parts' takers: everything above is theirs to read once they have
    // taken a part.
    next_.store(std::uint64_t{job} << 32, std::memory_order_release);
    Wake();
    TakeParts(job, 0);
    // The last parts are under way: a sleep now would add a wake-up to the job's end. Only the
    // parts are waited for: a thread that has taken none (the system has not run it yet)
    // holds nothing up.
    for (int done = done_.load(std::memory_order_acquire); done != parts;) {
        done = AwaitChange(done_, done, kReadySpin);
    }
}

void WorkerPool::TakeParts(std::uint32_t job, int worker) {
    std::uint64_t next = next_.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<std::uint32_t>(next >> 32) != job) return;  // over, or the next one's
        const auto part = static_cast<std::uint32_t>(next);
        const int parts = parts_.load(std::memory_order_acquire);
        if (part >= static_cast<std::uint32_t>(parts)) return;
        if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acquire,
                                         std::memory_order_acquire)) {
            continue;  // `next` is what another took or began meanwhile
        }
        // The part is ours: the job stays as it is until it is done.
        call_.load(std::memory_order_relaxed)(context_.load(std::memory_order_relaxed),
                                              static_cast<int>(part), worker);
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
        next = next_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Serve(int worker) {
    std::uint32_t seen = 0;
    bool ready = false;  // the last change was a Ready: a job is coming
    for (;;) {
        seen = AwaitChange(generation_, seen, ready ? kReadySpin : kSpin);
        // Whoever sleeps is woken here: one thread at a time is woken for a change, and
        // passes it on (nothing to do when every thread is up).
        generation_.notify_all();
        if (stopping_.load(std::memory_order_relaxed)) return;
        const std::uint32_t job = job_.load(std::memory_order_relaxed);
        ready = job != seen;
        if (ready) continue;
        TakeParts(job, worker);
    }
}

int WorkerPool::DefaultCount() {
#if FD_POOL_THREADS
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The cores this process may run on, where it is held to fewer than the machine has.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cores = std::min(cores, static_cast<unsigned>(CPU_COUNT(&allowed)));
    }
#endif
    if (cores <= 2) return 1;
    return static_cast<int>(std::min(cores, 8U));
#else
    return 1;
#endif
}

std::optional<int> WorkerPool::ParseCount(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxCount) return std::nullopt;
    return n;
}

}  // namespace fd
