// The whole game headless, one frame at a time: the main menu standing idle, the credits
// scrolling through their pages, and a running versus fight (restarted, outside the measurement,
// whenever it ends). Reported: time per frame (target under 100 us) and heap allocations per
// steady-state frame (target none).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Game.h"
#include "platform/engine/Log.h"
#include "support/AllocationCounter.h"
#include "support/FightSetup.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<fd::Game> StartGame(const fd::test::TempDir& dir) {
    fd::Log::SetEcho(false);
    fd::GameOptions options;
    options.dataDirectory = dir.path();
    auto game = std::make_unique<fd::Game>(options);
    for (int i = 0; i < 120; ++i) game->Frame();  // start-up, main menu, its first animations
    return game;
}

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_MainMenuFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    for (int i = 0; i < 600; ++i) game->Frame();  // warm up: routines, vector growth
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) game->Frame();
    Report(state, fd::bench::allocations.load() - before);
    state.SetLabel(game->framework().currentScreenName());
}
BENCHMARK(BM_MainMenuFrame);

void BM_CreditsFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    game->framework().ShowCreditsScreen();
    for (int i = 0; i < 1200; ++i) game->Frame();  // a whole cycle of the pages and more
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) game->Frame();
    Report(state, fd::bench::allocations.load() - before);
    state.SetLabel(game->framework().currentScreenName());
}
BENCHMARK(BM_CreditsFrame);

void BM_FightFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    fd::Framework& f = game->framework();
    fd::bench::EnterFight(*game);
    long long allocations = 0;
    long long restarts = 0;
    long long mark = fd::bench::allocations.load();
    for (auto _ : state) {
        const long long frameStart = fd::bench::allocations.load();
        game->Frame();
        if (!fd::bench::InFight(*game)) {
            // The fight ended in this frame, which is no steady frame: its allocations are
            // left out, and another fight starts unmeasured.
            state.PauseTiming();
            allocations += frameStart - mark;
            ++restarts;
            fd::bench::EnterFight(*game);
            mark = fd::bench::allocations.load();
            state.ResumeTiming();
        }
    }
    allocations += fd::bench::allocations.load() - mark;
    Report(state, allocations);
    state.counters["fights_restarted"] = static_cast<double>(restarts);
    state.SetLabel(f.currentScreenName());
}
BENCHMARK(BM_FightFrame);

}  // namespace

BENCHMARK_MAIN();
