// One frame of a scene with 200 behaviours that do nothing: cost per behaviour per frame,
// and heap allocations per steady-state frame (target: none).
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"

namespace {

class Idle : public fd::Behaviour {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_EngineFrame(benchmark::State& state) {
    fd::Log::SetEcho(false);
    fd::ManualClock clock;
    fd::Engine engine(clock);
    const auto count = state.range(0);
    for (long i = 0; i < count; ++i) engine.CreateObject("idle").AddBehaviour<Idle>();
    for (int i = 0; i < 10; ++i) {  // warm up: Start hooks, vector growth
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    const long long allocs = fd::bench::allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    // Shown as seconds per behaviour per frame (e.g. "14n" = 14 ns).
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
