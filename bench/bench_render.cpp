// Frames drawn by the software renderer, in milliseconds per frame at the headless size
// (540 x 960) and at the full canvas size (1080 x 1920):
//
//   BM_BusyFrame         a synthetic busy frame: a full-screen background texture, 40
//                        translucent bordered panels, 60 text labels of five sizes and 10
//                        turned, tinted card textures; the text cache is warm.
//   BM_FightScreenFrame  the game's busiest real screen: a whole game frame (headless, manual
//                        clock) of a running versus fight, drawn offscreen.
//   BM_WindowFightFrame  the same in a real window, shown with Present() (no vsync), when a
//                        display is there; skipped otherwise. The window draws at its own size,
//                        so this is what decides whether the game holds 60 frames a second.
//
// A fight that ends is started again outside the measurement.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "Game.h"
#include "frontend/SdlWindow.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "support/FightSetup.h"
#include "support/TempDir.h"

namespace {

fd::Texture Gradient(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            px[i] = static_cast<std::uint8_t>(x * 255 / w);
            px[i + 1] = static_cast<std::uint8_t>(y * 255 / h);
            px[i + 2] = 160;
            px[i + 3] = static_cast<std::uint8_t>(x == 0 || y == 0 ? 0 : 255);
        }
    }
    return fd::Texture(w, h, std::move(px));
}

void BusyFrame(fd::SoftwareRenderer& r, const fd::Texture& background, const fd::Texture& card,
               const std::vector<std::string>& labels) {
    using fd::Color;
    using fd::Rect;
    r.BeginFrame({0.05f, 0.05f, 0.08f, 1});
    r.DrawTexture(background, {0, 0, 1080, 1920}, {1, 1, 1, 1}, fd::Matrix4x4::Identity());
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 4) * 270.0f + 10.0f;
        const float y = static_cast<float>(i / 4) * 190.0f + 10.0f;
        r.FillRect({x, y, 250, 170}, {0.1f, 0.1f, 0.15f, 0.85f});
        r.StrokeRect({x, y, 250, 170}, {1, 1, 1, 0.9f}, 3);
    }
    const float sizes[] = {24, 32, 40, 56, 72};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float x = static_cast<float>(i % 4) * 270.0f + 10.0f;
        const float y = static_cast<float>(i / 4) * 125.0f + 20.0f;
        r.DrawText(labels[i], {x, y, 250, 100}, sizes[i % 5], {1, 0.9f, 0.4f, 1},
                   fd::TextAlign::Center);
    }
    for (int i = 0; i < 10; ++i) {
        const auto m = fd::Matrix4x4::TRS(
            {static_cast<float>(150 + (i % 5) * 200), static_cast<float>(600 + (i / 5) * 700), 0},
            fd::Quaternion::Euler(0, 0, static_cast<float>(i) * 17.0f - 60.0f), {1, 1, 1});
        r.DrawTexture(card, {-150, -210, 300, 420}, {1, 1, 1, 0.8f}, m);
    }
    r.EndFrame();
}

void BM_BusyFrame(benchmark::State& state) {
    fd::Log::SetEcho(false);
    fd::SoftwareRenderer::Options o;
    o.assets = fd::Assets().root() / "assets";
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    fd::SoftwareRenderer r(o);
    const fd::Texture background = Gradient(270, 480);
    const fd::Texture card = Gradient(256, 360);
    std::vector<std::string> labels;
    for (int i = 0; i < 60; ++i) labels.push_back("Label " + std::to_string(i * 37));
    BusyFrame(r, background, card, labels);  // warm the text cache
    for (auto _ : state) {
        BusyFrame(r, background, card, labels);
        benchmark::DoNotOptimize(r.surface());
    }
    state.counters["text_renders"] = static_cast<double>(r.textRenders());
}
BENCHMARK(BM_BusyFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A headless game past its start-up, drawing into `renderer`.
std::unique_ptr<fd::Game> StartGame(const fd::test::TempDir& dir, fd::Renderer& renderer) {
    fd::Log::SetEcho(false);
    fd::GameOptions options;
    options.dataDirectory = dir.path();
    auto game = std::make_unique<fd::Game>(options);
    game->engine().SetRenderer(&renderer);
    for (int i = 0; i < 120; ++i) game->Frame();
    fd::bench::EnterFight(*game);
    return game;
}

// Runs the measured loop: `frame` once per iteration, a new fight (unmeasured) when one ends.
template <typename Frame>
void FightLoop(benchmark::State& state, fd::Game& game, Frame frame) {
    long long restarts = 0;
    for (auto _ : state) {
        frame();
        if (!fd::bench::InFight(game)) {
            state.PauseTiming();
            ++restarts;
            fd::bench::EnterFight(game);
            state.ResumeTiming();
        }
    }
    state.counters["fights_restarted"] = static_cast<double>(restarts);
    state.SetLabel(game.framework().screenFlow().currentScreenName());
}

void BM_FightScreenFrame(benchmark::State& state) {
    fd::SoftwareRenderer::Options o;
    o.assets = fd::Assets().root() / "assets";
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    fd::SoftwareRenderer renderer(o);
    fd::test::TempDir dir;
    auto game = StartGame(dir, renderer);
    FightLoop(state, *game, [&] { game->Frame(); });
    state.counters["text_renders"] = static_cast<double>(renderer.textRenders());
}
BENCHMARK(BM_FightScreenFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_WindowFightFrame(benchmark::State& state) {
    fd::SdlWindow::Options o;
    o.assets = fd::Assets().root() / "assets";
    o.size =
        fd::SdlWindow::Size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    o.vsync = false;
    std::optional<fd::SdlWindow> window;
    try {
        window.emplace(o);
    } catch (const std::runtime_error& e) {
        state.SkipWithError((std::string("no window: ") + e.what()).c_str());
        for (auto _ : state) {
        }
        return;
    }
    fd::test::TempDir dir;
    auto game = StartGame(dir, window->renderer());
    FightLoop(state, *game, [&] {
        game->Frame();
        window->Present();
    });
}
BENCHMARK(BM_WindowFightFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
