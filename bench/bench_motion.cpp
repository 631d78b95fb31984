// What the screens' motion costs to draw at 1080 x 1920, against one memset of a whole frame
// in the same run (the anchor):
//   BM_Memset          the anchor
//   BM_Background      a frame that is one opaque fill (a screen's background)
//   BM_CrossFade       the same frame with the old screen's kept picture laid over it (the
//                      first quarter second after every screen change)
//   BM_LevelUpBanner   the same frame with the victory's level-up banner and its sparkles
//   BM_Celebration     the same frame with the daily reward's bolts, words and sparkles
// The cross-fade should cost about one more pass over the pixels, not another screen; no
// frame of any of them allocates (allocs_per_frame) once its pictures and texts are made.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "AssetLocator.h"
#include "frontend/SoftwareRenderer.h"
#include "match/LevelUpBanner.h"
#include "menu/RewardCelebration.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "support/AllocationCounter.h"
#include "support/MemsetAnchor.h"

namespace {

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(fd::bench::allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}

constexpr int kWidth = fd::bench::kAnchorWidth;
constexpr int kHeight = fd::bench::kAnchorHeight;
constexpr fd::Rect kWhole{0, 0, fd::kCanvasWidth, fd::kCanvasHeight};

fd::SoftwareRenderer::Options Options() {
    fd::SoftwareRenderer::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.assets = fd::Assets().root() / "assets";
    return o;
}

void Background(fd::Renderer& r) {
    r.BeginFrame({0, 0, 0, 1});
    r.FillRect(kWhole, {0.08f, 0.09f, 0.14f, 1});
}

void BM_Background(benchmark::State& state) {
    fd::SoftwareRenderer r(Options());
    for (auto _ : state) {
        Background(r);
        r.EndFrame();
    }
}
BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond);

void BM_CrossFade(benchmark::State& state) {
    fd::SoftwareRenderer r(Options());
    r.BeginFrame({0, 0, 0, 1});
    r.FillRect(kWhole, {0.7f, 0.2f, 0.1f, 1});
    r.EndFrame();
    r.KeepFrame();
    float alpha = 0.0f;
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) {
        Background(r);
        alpha = alpha > 0.95f ? 0.05f : alpha + 0.01f;
        r.DrawKeptFrame(alpha);
        r.EndFrame();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_CrossFade)->Unit(benchmark::kMillisecond);

// An engine on a manual clock with one behaviour whose GUI pass draws the effect; every
// iteration is one frame of it, restarted when it ends.
template <class Effect, class Play>
void EffectFrames(benchmark::State& state, Play play) {
    fd::ManualClock clock;
    fd::Engine engine(clock);
    fd::SoftwareRenderer r(Options());
    engine.SetRenderer(&r);
    fd::GameObject& o = engine.CreateObject("screen");
    o.transform.position = {540, 960, 0};
    o.transform.size = {1080, 1920};
    o.AddBehaviour<fd::Image>(fd::Color{0.08f, 0.09f, 0.14f, 1});
    auto& effect = o.AddBehaviour<Effect>();
    clock.Advance(1.0 / 60.0);
    engine.Frame();
    // One whole run first, so that its pictures are painted and its texts laid out.
    play(effect);
    while (effect.playing()) {
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    play(effect);
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) {
        if (!effect.playing()) play(effect);
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    CountAllocations(state, before);
    engine.SetRenderer(nullptr);
}

void BM_LevelUpBanner(benchmark::State& state) {
    EffectFrames<fd::LevelUpBanner>(state, [](fd::LevelUpBanner& b) { b.Play(7); });
}
BENCHMARK(BM_LevelUpBanner)->Unit(benchmark::kMillisecond);

void BM_Celebration(benchmark::State& state) {
    EffectFrames<fd::RewardCelebration>(state, [](fd::RewardCelebration& c) {
        c.Play(3, 4, 7, {160, 990});
    });
}
BENCHMARK(BM_Celebration)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
