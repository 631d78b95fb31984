// A few threads, made once, that share a job's parts with the thread that asks for it: the
// canvas writes a frame's bands of tiles with them.
//
//   WorkerPool pool(4);                           // the caller and three threads
//   pool.Run(20, [&](int part, int worker) { ... });   // every part once; back when all are
//
// The threads sleep while no job is running (after a short spin at the end of each job, for
// the next one of the same frame), so a game that draws nothing costs nothing. Waking them
// takes a while (tens of microseconds a thread), so a caller that knows a job is coming says
// so first (Ready): the threads are woken, one waking the next, while it prepares the job, and
// wait for it awake, for a millisecond at most. One worker is
// the caller alone: Run then does every part in order on the calling thread. A build without
// threads (the browser's) always has one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace fd {

class WorkerPool {
  public:
    static constexpr int kMaxCount = 16;

    // `count` workers, the calling thread among them (clamped to 1 .. kMaxCount; 1 without
    // threads). A thread that cannot be made leaves the pool smaller.
    explicit WorkerPool(int count);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int count() const { return count_; }

    // Calls work(part, worker) for every part in [0, parts), each exactly once, spread over
    // the workers (worker in [0, count()), the caller is 0; one worker's parts run one after
    // the other, so per-worker scratch needs no lock). Returns when every part is done, with
    // everything the parts wrote visible to the caller. Not reentrant, and one caller at a time.
    template <class Work>
    void Run(int parts, Work&& work) {
        if (parts <= 0) return;
        if (count_ == 1 || parts == 1) {
            for (int part = 0; part < parts; ++part) work(part, 0);
            return;
        }
        Start(parts, &work, [](void* context, int part, int worker) {
            (*static_cast<Work*>(context))(part, worker);
        });
    }

    // A job comes soon: wakes the threads, which wait for it awake for a while (kReadySpin),
    // then sleep again. Costs the caller about one thread's wake-up; nothing with one worker.
    void Ready();

    // The number of workers for drawing on this machine: its cores, at most 8; 1 on a machine
    // of one or two cores, where the game's own thread and the display's need them.
    static int DefaultCount();
    // A count written as a whole number from 1 to kMaxCount, else nothing.
    static std::optional<int> ParseCount(std::string_view text);

  private:
    using Call = void (*)(void* context, int part, int worker);
    void Start(int parts, void* context, Call call);
    void Serve(int worker);
    // Moves the generation on and wakes one sleeping thread, which wakes the others.
    void Wake();
    // Takes parts of the job `job` (a generation) until none is left.
    void TakeParts(std::uint32_t job, int worker);

    // A cache line of its own for what every thread writes or waits on while a job runs, so
    // that one thread taking a part does not slow down another that reads the generation.
    static constexpr std::size_t kLine = 64;
    // `next_`'s part once its job is closed: more than any job has.
    static constexpr std::uint64_t kClosed = 0xFFFFFFFFu;

    int count_ = 1;
    std::vector<std::thread> threads_;
    // The job: written before `next_` names it, read only by a thread that has taken a part of
    // it (so the job cannot end, nor the next one begin, until that part is done).
    std::atomic<void*> context_{nullptr};
    std::atomic<Call> call_{nullptr};
    std::atomic<int> parts_{0};
    // Read by threads that may come late to the last job, while the pool is being taken down.
    std::atomic<bool> stopping_{false};
    // The job's generation (high 32 bits) and its next part (low 32 bits): a part is taken only
    // while the generation is still the job's, so a thread that comes late to a job takes
    // nothing of it, nor of the next one, and nobody needs to wait for it.
    alignas(kLine) std::atomic<std::uint64_t> next_{0};
    // Parts of the current job done.
    alignas(kLine) std::atomic<int> done_{0};
    // Moves on once a job, once a Ready, and once at the end; the threads wait for it to
    // change. `job_`: the generation of the latest job (the others are Readies).
    alignas(kLine) std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint32_t> job_{0};
};

}  // namespace fd
