// What the fighters' drawings cost the first time a screen shows them and every time after,
// against the cost of writing one 1080 x 1920 frame with memset, measured in the same run:
//
//   BM_Memset              memset of one 1080 x 1920 RGBA frame (8 MB): the anchor.
//   BM_FirstPortraits/N    the portraits of the first N shipped fighters painted from nothing,
//                          as the first frame of a screen showing them paints them: 10 is the
//                          store's tiles, 2 the stage selection, the loading screens, the
//                          victory and game over, 1 a card.
//   BM_ShownPortraits      the store's ten portraits, already painted, drawn at their tiles'
//                          size (128 px on the 1080 x 1920 canvas): what they cost each later
//                          frame, and on the first frame of a screen shown again.
//   BM_FirstFigures/N      N whole figures painted from nothing: the main menu's opening two,
//                          a fight's two.
//
// x_memset is the case's time over a memset's, measured again just before the case; x_frame
// its time over one frame at 60 frames a second (16.7 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/FighterStockData.h"
#include "platform/framework/FighterArt.h"
#include "platform/render/Canvas.h"
#include "support/MemsetAnchor.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

const std::vector<fd::FighterDefinition>& Shipped() {
    static const std::vector<fd::FighterDefinition> fighters =
        fd::LoadFighterStockData(std::string(FD_SOURCE_DIR) + "/data/fighters.json");
    return fighters;
}

// Runs `body` once an iteration, timing it alone, and reports it against the anchors.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
    const double memset = fd::bench::MemsetSeconds();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        state.SetIterationTime(took);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["x_memset"] = mean / memset;
    state.counters["x_frame"] = mean / kFrameSeconds;
}

void BM_FirstPortraits(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    if (Shipped().size() < count) {
        state.SkipWithError("fewer fighters shipped than asked for");
        return;
    }
    Measure(state, [&] {
        for (std::size_t i = 0; i < count; ++i) {
            const fd::FighterArt art(*Shipped()[i].figure);  // fresh: nothing painted yet
            benchmark::DoNotOptimize(art.Portrait().get());
        }
    });
}
BENCHMARK(BM_FirstPortraits)
    ->Arg(10)
    ->Arg(2)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ShownPortraits(benchmark::State& state) {
    std::vector<fd::TexturePtr> faces;
    for (const fd::FighterDefinition& f : Shipped())
        faces.push_back(fd::FighterArt::For(f.figure)->Portrait());
    fd::Canvas canvas(fd::bench::kAnchorWidth, fd::bench::kAnchorHeight);
    Measure(state, [&] {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // The store's two rows of five tiles.
            const float x = 60.0f + 200.0f * static_cast<float>(i % 5);
            const float y = 690.0f + 336.0f * static_cast<float>(i / 5);
            canvas.DrawTexture(*faces[i], {x, y}, {x + 128.0f, y}, {x, y + 128.0f}, {1, 1, 1, 1});
        }
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_ShownPortraits)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstFigures(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Measure(state, [&] {
        for (std::size_t i = 0; i < count; ++i) {
            const fd::FighterArt art(*Shipped()[i].figure);
            benchmark::DoNotOptimize(art.ReachOf(1.0f, {}));  // paints every part
        }
    });
}
BENCHMARK(BM_FirstFigures)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
