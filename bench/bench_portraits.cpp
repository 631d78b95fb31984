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
//   BM_StoreFrame/AHEAD/NTH
//                          a whole game frame of the store (1080 x 1920, the software
//                          renderer), from a fresh game: NTH 0 is the store's first frame
//                          (the longest of the first three), 10 a later one, the anchor. With
//                          AHEAD 0 the main menu was never drawn, so the first frame paints
//                          every tile's portrait; with AHEAD 30 half a second of the main menu
//                          was drawn first, as a player looks at it before tapping Store.
//
// x_memset is the case's time over a memset's, measured again just before the case; x_frame
// its time over one frame at 60 frames a second (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "ScriptRunner.h"
#include "core/FighterStockData.h"
#include "frontend/SdlFrontEnd.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "platform/framework/FighterArt.h"
#include "platform/render/Canvas.h"
#include "support/BusyScreens.h"
#include "support/MemsetAnchor.h"
#include "support/TempDir.h"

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

void BM_StoreFrame(benchmark::State& state) {
    const auto ahead = static_cast<int>(state.range(0));
    const auto nth = static_cast<int>(state.range(1));
    fd::Log::SetEcho(false);
    fd::UseFrontEnd(fd::SdlFrontEndInstance());
    fd::SoftwareRenderer::Options options;
    options.width = fd::bench::kAnchorWidth;
    options.height = fd::bench::kAnchorHeight;
    options.assets = fd::Assets().root() / "assets";
    fd::SoftwareRenderer renderer(options);
    const fd::bench::BusyScreen menu{"main_menu", fd::bench::FromMainMenu({}), 1};
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const fd::test::TempDir dir;
        std::ostringstream out, err;
        const auto runner = fd::bench::PlayTo(menu, dir.path(), out, err);
        fd::Game& game = *runner->game();
        game.engine().SetRenderer(&renderer);
        for (int i = 0; i < ahead; ++i) game.Frame();
        game.engine().SetRenderer(nullptr);
        runner->Execute("tap StoreButton");
        runner->Execute("await screen DefaultStoreManager");
        game.engine().SetRenderer(&renderer);
        for (int i = 0; i < nth; ++i) game.Frame();
        double longest = 0.0;
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            game.Frame();
            longest =
                std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
        }
        game.engine().SetRenderer(nullptr);
        state.SetIterationTime(longest);
        total += longest;
        ++frames;
    }
    const double mean = total / static_cast<double>(std::max(1L, frames));
    state.counters["x_memset"] = mean / fd::bench::MemsetSeconds();
    state.counters["x_frame"] = mean / kFrameSeconds;
}
BENCHMARK(BM_StoreFrame)
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({0, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
