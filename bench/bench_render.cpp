// Frames drawn by the software renderer at the full canvas size (1080 x 1920), each against
// the cost of writing one such frame with memset, measured in the same run:
//
//   BM_Memset        memset of one 1080 x 1920 RGBA frame (8 MB): the anchor.
//   BM_Screen/STATE/INSTRUCTIONS/workers:N
//                    one frame of a screen in the state where it draws the most, recorded
//                    from a headless game (seed 1, fresh data) and replayed into the renderer,
//                    so only the drawing is measured and every iteration draws the same frame:
//                      reward_panel       the main menu with the daily-reward panel over its
//                                         dim, a translucent fill of the whole canvas
//                      credits_fade       the credits while one page glides out and the next in
//                                         (the costliest frame of a whole page cycle)
//                      fight              a versus fight two seconds in
//                      card_collection    the card collection
//                      versus_selection   the versus selection's card galleries
//                    with the canvas' baseline inner loops and with the widest this processor
//                    has, drawn by one thread (workers:1) and by the machine's default number
//                    of workers (WorkerPool::DefaultCount, when that is more than one).
//                    x_memset is the frame's wall time over a memset's, measured again (as
//                    BM_Memset does) just before the case's frames; cpu_x_memset the CPU time
//                    of all the process' threads for the frame (the workers' spins and wake-ups
//                    included) over the memset; allocs_per_frame the heap allocations a drawn
//                    frame makes (none); calls_x_memset the part of the frame before its end
//                    (where the put-off pixels are written): with several workers, what the
//                    game's thread does alone, sorting the calls onto tiles. Time is wall
//                    time, CPU all threads' time.
//   BM_FightFrames/INSTRUCTIONS/workers:N
//                    the consecutive frames (about 130) of a versus fight from two seconds in,
//                    while the player steps in, strikes, lets a special go and blocks: the
//                    fighters move and the camera follows them, so no frame is drawn twice
//                    in a row. x_memset is the mean frame over the memset, x_memset_worst the
//                    frame whose mean over the iterations is the longest, cpu_x_memset the
//                    mean frame's CPU time of all threads, calls_x_memset the mean frame's part
//                    before its end (as BM_Screen's).
//   BM_BusyFrame     a synthetic busy frame: a full-screen background texture, 40 translucent
//                    bordered panels, 60 text labels of five sizes and 10 turned, tinted card
//                    textures; the text cache is warm.
//   BM_WindowFightFrame  a whole game frame of a running versus fight in a real window,
//                    shown with Present(), when a display is there; skipped
//                    otherwise. The window draws at its own size.
//
// Targets: every screen within 5x the memset on the baseline build, within 3x with wider
// instructions; the fight's frames (mean and worst) and the busiest screen (the reward panel)
// within 1 ms. Those are wall times: with several workers a frame costs more CPU time than
// with one (cpu_x_memset says how much).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "ScriptRunner.h"
#include "frontend/SdlFrontEnd.h"
#include "frontend/SdlWindow.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "platform/render/WorkerPool.h"
#include "support/AllocationCounter.h"
#include "support/BusyScreens.h"
#include "support/FightSetup.h"
#include "support/MemsetAnchor.h"
#include "support/TempDir.h"
#include "support/WindowOrSkip.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = fd::bench::kAnchorWidth;
constexpr int kHeight = fd::bench::kAnchorHeight;

fd::SoftwareRenderer::Options RendererOptions(fd::Canvas::Instructions instructions,
                                              int workers = 1) {
    fd::SoftwareRenderer::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.assets = fd::Assets().root() / "assets";
    o.instructions = instructions;
    o.workers = workers;
    return o;
}

// The CPU time of every thread of the process so far.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The drawing calls of one frame, kept so they can be drawn again and again. Textures are
// copied: a screen may make one for a single call. Text is measured with a real renderer.
class FrameRecording final : public fd::Renderer {
  public:
    explicit FrameRecording(fd::Renderer& measure) : measure_(measure) {}

    void BeginFrame(fd::Color clear) override {
        calls_.clear();
        textures_.clear();
        calls_.push_back([clear](fd::Renderer& r) { r.BeginFrame(clear); });
    }
    void FillRect(const fd::Rect& rect, fd::Color c) override {
        calls_.push_back([=](fd::Renderer& r) { r.FillRect(rect, c); });
    }
    void StrokeRect(const fd::Rect& rect, fd::Color c, float thickness) override {
        calls_.push_back([=](fd::Renderer& r) { r.StrokeRect(rect, c, thickness); });
    }
    void DrawTexture(const fd::Texture& t, const fd::Rect& rect, fd::Color tint,
                     const fd::Matrix4x4& transform) override {
        auto& kept = textures_[&t];
        if (!kept) kept = t.weak_from_this().lock();
        if (!kept) kept = std::make_shared<const fd::Texture>(t);
        calls_.push_back([=, texture = kept](fd::Renderer& r) {
            r.DrawTexture(*texture, rect, tint, transform);
        });
    }
    void DrawText(std::string_view text, const fd::Rect& box, float pixelSize, fd::Color c,
                  fd::TextAlign align, fd::FontStyle font) override {
        calls_.push_back([=, s = std::string(text)](fd::Renderer& r) {
            r.DrawText(s, box, pixelSize, c, align, font);
        });
    }
    float TextWidth(std::string_view text, float pixelSize, fd::FontStyle font) override {
        return measure_.TextWidth(text, pixelSize, font);
    }
    void EndFrame() override {
        calls_.push_back([](fd::Renderer& r) { r.EndFrame(); });
    }

    void Replay(fd::Renderer& r) const {
        for (const auto& call : calls_) call(r);
    }
    // Every call but the frame's end (where the put-off pixels are written), then the end.
    void ReplayUntilEnd(fd::Renderer& r) const {
        for (std::size_t i = 0; i + 1 < calls_.size(); ++i) calls_[i](r);
    }
    void ReplayEnd(fd::Renderer& r) const {
        if (!calls_.empty()) calls_.back()(r);
    }

  private:
    fd::Renderer& measure_;
    std::vector<std::function<void(fd::Renderer&)>> calls_;
    std::map<const fd::Texture*, std::shared_ptr<const fd::Texture>> textures_;
};

// Frame after frame of drawing calls, each kept as a FrameRecording.
class FrameSequence final : public fd::Renderer {
  public:
    explicit FrameSequence(fd::Renderer& measure) : measure_(measure) {}

    void BeginFrame(fd::Color clear) override {
        frames_.push_back(std::make_unique<FrameRecording>(measure_));
        frames_.back()->BeginFrame(clear);
    }
    void FillRect(const fd::Rect& rect, fd::Color c) override { Last().FillRect(rect, c); }
    void StrokeRect(const fd::Rect& rect, fd::Color c, float thickness) override {
        Last().StrokeRect(rect, c, thickness);
    }
    void DrawTexture(const fd::Texture& t, const fd::Rect& rect, fd::Color tint,
                     const fd::Matrix4x4& transform) override {
        Last().DrawTexture(t, rect, tint, transform);
    }
    void DrawText(std::string_view text, const fd::Rect& box, float pixelSize, fd::Color c,
                  fd::TextAlign align, fd::FontStyle font) override {
        Last().DrawText(text, box, pixelSize, c, align, font);
    }
    float TextWidth(std::string_view text, float pixelSize, fd::FontStyle font) override {
        return measure_.TextWidth(text, pixelSize, font);
    }
    void EndFrame() override { Last().EndFrame(); }

    const std::vector<std::unique_ptr<FrameRecording>>& frames() const { return frames_; }

  private:
    FrameRecording& Last() {
        if (frames_.empty()) BeginFrame({0, 0, 0, 1});
        return *frames_.back();
    }
    fd::Renderer& measure_;
    std::vector<std::unique_ptr<FrameRecording>> frames_;
};

using ScreenState = fd::bench::BusyScreen;

double SecondsToDraw(const FrameRecording& frame, fd::SoftwareRenderer& r, int times) {
    const auto start = Clock::now();
    for (int i = 0; i < times; ++i) frame.Replay(r);
    return std::chrono::duration<double>(Clock::now() - start).count() / times;
}

// The state's costliest frame, recorded from a fresh headless game.
std::unique_ptr<FrameRecording> Record(const ScreenState& state, fd::SoftwareRenderer& renderer) {
    fd::Log::SetEcho(false);
    fd::UseFrontEnd(fd::SdlFrontEndInstance());
    const fd::test::TempDir dir;
    std::ostringstream out, err;
    const auto runner = fd::bench::PlayTo(state, dir.path(), out, err);
    fd::Game& game = *runner->game();
    auto best = std::make_unique<FrameRecording>(renderer);
    double bestSeconds = -1.0;
    for (int i = 0; i < state.candidates; ++i) {
        auto frame = std::make_unique<FrameRecording>(renderer);
        game.engine().SetRenderer(frame.get());
        game.Frame();
        game.engine().SetRenderer(nullptr);
        frame->Replay(renderer);  // warms the text cache
        const double seconds = state.candidates > 1 ? SecondsToDraw(*frame, renderer, 3) : 0.0;
        if (seconds > bestSeconds) {
            bestSeconds = seconds;
            best = std::move(frame);
        }
    }
    return best;
}

void BM_Screen(benchmark::State& bench, const ScreenState& state,
               fd::Canvas::Instructions instructions, int workers) {
    if (instructions == fd::Canvas::Instructions::Widest && !fd::Canvas::WideAvailable()) {
        bench.SkipWithError("this processor has no wider instructions");
        for (auto _ : bench) {
        }
        return;
    }
    fd::SoftwareRenderer renderer(RendererOptions(instructions, workers));
    // Recorded once a process: the benchmark runs this function more than once.
    static std::map<std::string, std::unique_ptr<FrameRecording>> recordings;
    static fd::SoftwareRenderer measure(RendererOptions(fd::Canvas::Instructions::Widest));
    auto& frame = recordings[state.name];
    if (!frame) frame = Record(state, measure);
    // The first frame renders its text; the second is a steady one, whose put-off calls may
    // outnumber the first's (text rendered in a frame has its pixels written at once).
    for (int i = 0; i < 2; ++i) frame->Replay(renderer);
    const double anchor = fd::bench::MemsetSeconds();
    double seconds = 0.0, calls = 0.0, cpu = 0.0;
    long long allocations = 0;
    for (auto _ : bench) {
        const long long before = fd::bench::allocations.load();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = Clock::now();
        frame->ReplayUntilEnd(renderer);
        const auto end = Clock::now();
        frame->ReplayEnd(renderer);
        benchmark::DoNotOptimize(renderer.surface());
        const auto done = Clock::now();
        seconds += std::chrono::duration<double>(done - start).count();
        calls += std::chrono::duration<double>(end - start).count();
        cpu += ProcessCpuSeconds() - cpuStart;
        allocations += fd::bench::allocations.load() - before;
    }
    const auto frames = static_cast<double>(bench.iterations());
    bench.counters["workers"] = renderer.workers();
    bench.counters["x_memset"] = seconds / frames / anchor;
    bench.counters["calls_x_memset"] = calls / frames / anchor;
    bench.counters["cpu_x_memset"] = cpu / frames / anchor;
    bench.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// The fight's frames while the player steps in, strikes twice, lets a special go and blocks:
// the fighters move, the camera follows them, the hits flash.
const std::vector<std::string> kFightMoves = {
    "tap OnStepForward", "wait 0.3",     "tap OnAttack", "wait 0.4",
    "tap OnStepForward", "tap OnAttack", "wait 0.3",     "tap OnSpecial",
    "wait 0.6",          "tap OnBlock",  "wait 0.4"};

std::unique_ptr<FrameSequence> RecordFight(fd::SoftwareRenderer& renderer) {
    fd::Log::SetEcho(false);
    fd::UseFrontEnd(fd::SdlFrontEndInstance());
    const fd::test::TempDir dir;
    std::ostringstream out, err;
    const fd::bench::BusyScreen* fight = nullptr;
    for (const ScreenState& state : fd::bench::BusyScreens()) {
        if (std::string(state.name) == "fight") fight = &state;
    }
    if (fight == nullptr) throw std::runtime_error("no fight among the busy screens");
    const auto runner = fd::bench::PlayTo(*fight, dir.path(), out, err);
    auto sequence = std::make_unique<FrameSequence>(renderer);
    runner->game()->engine().SetRenderer(sequence.get());
    for (const std::string& line : kFightMoves) {
        try {
            runner->Execute(line);
        } catch (const std::exception& e) {
            throw std::runtime_error("fight_frames: " + line + ": " + e.what() + "\n" + err.str());
        }
    }
    runner->game()->engine().SetRenderer(nullptr);
    return sequence;
}

// Every frame of the recorded fight, one after the other: the mean frame and the worst (the
// frame whose mean over the iterations is the longest), each over the memset.
void BM_FightFrames(benchmark::State& bench, fd::Canvas::Instructions instructions, int workers) {
    if (instructions == fd::Canvas::Instructions::Widest && !fd::Canvas::WideAvailable()) {
        bench.SkipWithError("this processor has no wider instructions");
        for (auto _ : bench) {
        }
        return;
    }
    fd::SoftwareRenderer renderer(RendererOptions(instructions, workers));
    static fd::SoftwareRenderer measure(RendererOptions(fd::Canvas::Instructions::Widest));
    static const std::unique_ptr<FrameSequence> sequence = RecordFight(measure);
    const auto& frames = sequence->frames();
    for (int i = 0; i < 2; ++i) {
        for (const auto& frame : frames) frame->Replay(renderer);  // as BM_Screen warms up
    }
    const double anchor = fd::bench::MemsetSeconds();
    std::vector<double> seconds(frames.size());
    double cpu = 0.0, calls = 0.0;
    long long allocations = 0;
    for (auto _ : bench) {
        const long long before = fd::bench::allocations.load();
        const double cpuStart = ProcessCpuSeconds();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const auto start = Clock::now();
            frames[i]->ReplayUntilEnd(renderer);
            const auto end = Clock::now();
            frames[i]->ReplayEnd(renderer);
            benchmark::DoNotOptimize(renderer.surface());
            seconds[i] += std::chrono::duration<double>(Clock::now() - start).count();
            calls += std::chrono::duration<double>(end - start).count();
        }
        cpu += ProcessCpuSeconds() - cpuStart;
        allocations += fd::bench::allocations.load() - before;
    }
    const auto iterations = static_cast<double>(bench.iterations());
    const auto count = static_cast<double>(frames.size());
    double total = 0.0, worst = 0.0;
    for (double s : seconds) {
        total += s;
        worst = std::max(worst, s);
    }
    bench.counters["frames"] = count;
    bench.counters["workers"] = renderer.workers();
    bench.counters["x_memset"] = total / iterations / count / anchor;
    bench.counters["x_memset_worst"] = worst / iterations / anchor;
    bench.counters["cpu_x_memset"] = cpu / iterations / count / anchor;
    bench.counters["calls_x_memset"] = calls / iterations / count / anchor;
    bench.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations / count;
}

// One thread, and the machine's default number of workers (or FIGHTDECK_DRAW_WORKERS's, as
// the game takes it) where that is more.
std::vector<int> WorkerCounts() {
    std::vector<int> counts = {1};
    const char* asked = std::getenv("FIGHTDECK_DRAW_WORKERS");
    const int more = fd::WorkerPool::ParseCount(asked != nullptr ? asked : "")
                         .value_or(fd::WorkerPool::DefaultCount());
    if (more > 1) counts.push_back(more);
    return counts;
}

const bool kScreensRegistered = [] {
    const std::pair<fd::Canvas::Instructions, const char*> builds[] = {
        {fd::Canvas::Instructions::Baseline, "baseline"},
        {fd::Canvas::Instructions::Widest, "widest"}};
    for (const ScreenState& state : fd::bench::BusyScreens()) {
        for (const auto& build : builds) {
            for (int workers : WorkerCounts()) {
                const fd::Canvas::Instructions instructions = build.first;
                benchmark::RegisterBenchmark((std::string("BM_Screen/") + state.name + "/" +
                                              build.second + "/workers:" + std::to_string(workers))
                                                 .c_str(),
                                             [&state, instructions, workers](benchmark::State& b) {
                                                 BM_Screen(b, state, instructions, workers);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MeasureProcessCPUTime();
            }
        }
    }
    for (const auto& build : builds) {
        for (int workers : WorkerCounts()) {
            const fd::Canvas::Instructions instructions = build.first;
            benchmark::RegisterBenchmark((std::string("BM_FightFrames/") + build.second +
                                          "/workers:" + std::to_string(workers))
                                             .c_str(),
                                         [instructions, workers](benchmark::State& b) {
                                             BM_FightFrames(b, instructions, workers);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
    }
    return true;
}();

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
    fd::SoftwareRenderer r(RendererOptions(fd::Canvas::Instructions::Widest));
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
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_WindowFightFrame(benchmark::State& state) {
    fd::SdlWindow::Options o;
    o.assets = fd::Assets().root() / "assets";
    o.size =
        fd::SdlWindow::Size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::optional<fd::SdlWindow> window;
    if (!fd::bench::OpenWindowOrSkip(state, window, o)) return;
    fd::Log::SetEcho(false);
    fd::test::TempDir dir;
    fd::GameOptions options;
    options.dataDirectory = dir.path();
    fd::Game game(options);
    game.engine().SetRenderer(&window->renderer());
    for (int i = 0; i < 120; ++i) game.Frame();
    fd::bench::EnterFight(game);
    long long restarts = 0;
    for (auto _ : state) {
        game.Frame();
        window->Present();
        if (!fd::bench::InFight(game)) {
            state.PauseTiming();
            ++restarts;
            fd::bench::EnterFight(game);
            state.ResumeTiming();
        }
    }
    state.counters["fights_restarted"] = static_cast<double>(restarts);
}
BENCHMARK(BM_WindowFightFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
