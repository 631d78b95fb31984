// The fighters' figures drawn on their own at the full canvas size (1080 x 1920), against the
// cost of writing one such frame with memset, measured in the same run:
//
//   BM_Memset        memset of one 1080 x 1920 RGBA frame (8 MB): the anchor.
//   BM_TurnedFigures/ZOOM/INSTRUCTIONS
//                    two roster fighters (Zahak and Flins, as data/fighters.json draws them),
//                    facing each other in the idle pose, as the fight and the main menu draw
//                    them: one turned texture a part, the back limbs tinted, at 1.0 and 1.35
//                    canvas pixels a picture pixel (the fight camera's zoom). The pose moves
//                    on every frame, as a standing figure's does. The canvas is cleared and
//                    written between frames, untimed: what is measured is the figures. With the
//                    canvas' baseline inner loops and with the widest this processor has;
//                    x_memset is the frame's time over a memset's measured just before.
//   BM_TurnedFlash   the same at 1.35 with the white flash of a landed blow over each part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterLook.h"
#include "platform/render/Canvas.h"
#include "platform/scene/SceneValue.h"
#include "support/MemsetAnchor.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = fd::bench::kAnchorWidth;
constexpr int kHeight = fd::bench::kAnchorHeight;
// FighterArt paints a figure of height 1 this many pixels tall.
constexpr float kPaintHeight = 600.0f;

// Texture draws straight onto a canvas (the software renderer's arithmetic for them, without
// a window or fonts).
class CanvasRenderer final : public fd::Renderer {
  public:
    explicit CanvasRenderer(fd::Canvas::Instructions instructions)
        : canvas_(kWidth, kHeight, instructions) {}
    // Not timed: see Clear.
    void BeginFrame(fd::Color) override {}
    void FillRect(const fd::Rect&, fd::Color) override {}
    void StrokeRect(const fd::Rect&, fd::Color, float) override {}
    void DrawTexture(const fd::Texture& t, const fd::Rect& r, fd::Color tint,
                     const fd::Matrix4x4& m) override {
        auto out = [&](float x, float y) {
            const fd::Vec3 p = m.MultiplyPoint({x, y, 0.0f});
            return fd::Vec2{p.x, p.y};
        };
        canvas_.DrawTexture(t, out(r.x, r.y), out(r.x + r.width, r.y), out(r.x, r.y + r.height),
                            tint);
    }
    void DrawText(std::string_view, const fd::Rect&, float, fd::Color, fd::TextAlign,
                  fd::FontStyle) override {}
    float TextWidth(std::string_view, float, fd::FontStyle) override { return 0.0f; }
    void EndFrame() override {}
    // Every pixel written in one colour, nothing owed.
    void Clear(fd::Color c) {
        canvas_.Clear(canvas_.clip(), c);
        canvas_.Flush();
    }
    const fd::Canvas& canvas() const { return canvas_; }

  private:
    fd::Canvas canvas_;
};

struct Figures {
    std::shared_ptr<const fd::FighterPoses> poses;
    std::vector<std::shared_ptr<const fd::FighterArt>> art;
};

const Figures& Roster() {
    static const Figures figures = [] {
        const fd::SceneDocument read = fd::ReadSceneFile(
            std::string(FD_SOURCE_DIR) + "/data/fighters.json", "data/fighters.json");
        const fd::SceneValue& data = read.root();
        if (data.Find("poses") == nullptr || data.Find("fighters") == nullptr)
            throw std::runtime_error("data/fighters.json has no poses or no fighters");
        Figures f;
        f.poses = std::make_shared<fd::FighterPoses>(fd::FighterPoses::Parse(*data.Find("poses")));
        for (const char* name : {"Zahak", "Flins"}) {
            for (const fd::SceneValue& fighter : data.Find("fighters")->items()) {
                const fd::SceneValue* named = fighter.Find("characterName");
                const fd::SceneValue* figure = fighter.Find("figure");
                if (named == nullptr || named->string() != name || figure == nullptr) continue;
                fd::FighterLook look = fd::FighterLook::Parse(*figure, name, {0.6f, 0.2f, 0.2f, 1});
                look.poses = f.poses;
                f.art.push_back(std::make_shared<fd::FighterArt>(look));
            }
        }
        if (f.art.size() != 2) throw std::runtime_error("Zahak and Flins are not in the roster");
        return f;
    }();
    return figures;
}

void DrawFigures(fd::Renderer& r, const Figures& f, float zoom, double t, float flash) {
    const float height = kPaintHeight * zoom;
    for (int i = 0; i < 2; ++i) {
        const fd::JointAngles angles = f.poses->At(fd::FighterPose::Idle, t + i * 0.4, -1);
        const float x = i == 0 ? 540.0f - 380.0f * zoom : 540.0f + 80.0f * zoom;
        f.art[static_cast<std::size_t>(i)]->Draw(r, {x, 1500.0f - height, 300.0f * zoom, height},
                                                 angles, i == 0 ? 1.0f : -1.0f, {1, 1, 1, 1},
                                                 flash);
    }
}

void BM_TurnedFigures(benchmark::State& state, float zoom, fd::Canvas::Instructions instructions,
                      float flash) {
    if (instructions == fd::Canvas::Instructions::Widest && !fd::Canvas::WideAvailable()) {
        state.SkipWithError("this processor has no wider instructions");
        for (auto _ : state) {
        }
        return;
    }
    const Figures& figures = Roster();
    CanvasRenderer renderer(instructions);
    const double anchor = fd::bench::MemsetSeconds();
    double seconds = 0.0;
    double t = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        renderer.Clear({0.2f, 0.25f, 0.3f, 1});
        state.ResumeTiming();
        const auto start = Clock::now();
        DrawFigures(renderer, figures, zoom, t, flash);
        benchmark::DoNotOptimize(renderer.canvas().bytes());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        t += 1.0 / 60.0;
    }
    state.counters["x_memset"] = seconds / static_cast<double>(state.iterations()) / anchor;
}

const bool kRegistered = [] {
    for (auto [instructions, name] : {std::pair{fd::Canvas::Instructions::Baseline, "baseline"},
                                      std::pair{fd::Canvas::Instructions::Widest, "widest"}}) {
        for (auto [zoom, zoomName] : {std::pair{1.0f, "1.0"}, std::pair{1.35f, "1.35"}}) {
            benchmark::RegisterBenchmark(
                (std::string("BM_TurnedFigures/") + zoomName + "/" + name).c_str(),
                [zoom = zoom, instructions = instructions](benchmark::State& s) {
                    BM_TurnedFigures(s, zoom, instructions, 0.0f);
                })
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("BM_TurnedFlash/1.35/") + name).c_str(),
                                     [instructions = instructions](benchmark::State& s) {
                                         BM_TurnedFigures(s, 1.35f, instructions, 1.0f);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
