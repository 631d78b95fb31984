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
    // Takes parts until none is left.
    void TakeParts(int worker);

    int count_ = 1;
    std::vector<std::thread> threads_;
    // The job: written before `generation_` moves on, read after.
    void* context_ = nullptr;
    Call call_ = nullptr;
    int parts_ = 0;
    std::atomic<int> next_{0};
    // Moves on once a job, once a Ready, and once at the end; the threads wait for it to
    // change. `job_`: the generation of the latest job (the others are Readies).
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint32_t> job_{0};
    // Threads that have finished the current job.
    std::atomic<int> finished_{0};
    bool stopping_ = false;
};

}  // namespace fd
