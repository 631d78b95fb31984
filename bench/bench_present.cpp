// What putting a 1080 x 1920 frame into the window's surface costs (SdlWindow::ShowRows, into
// an X11-like surface, blue first), against the memset of one frame in the same run:
//   - every row changed (a fight: the camera moves the whole stage every frame);
//   - nothing changed in the rows given (all compared, none sent);
//   - for comparison, the same frames compared with a kept copy of the shown frame, sent with
//     SDL's blit and copied into the kept copy (three passes over every changed row), and
//     nothing changed that way (one comparison of every row).
//
//   build/release/bench/bench_present
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/SdlWindow.h"
#include "support/MemsetAnchor.h"

namespace fd::bench {
namespace {

constexpr int kWidth = kAnchorWidth, kHeight = kAnchorHeight;

// Two frames that differ in every row, and a window surface.
struct Frames {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* window =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    Frames() {
        auto* pa = static_cast<std::uint8_t*>(a->pixels);
        auto* pb = static_cast<std::uint8_t*>(b->pixels);
        for (int i = 0; i < a->pitch * kHeight; ++i) {
            pa[i] = static_cast<std::uint8_t>(i * 7);
            pb[i] = static_cast<std::uint8_t>(i * 7 + (i % 4 == 0 ? 1 : 0));
        }
    }
    ~Frames() {
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        SDL_FreeSurface(window);
    }
};

void BM_ShowRowsEveryRowChanged(benchmark::State& state) {
    Frames f;
    const FrameRecorder::Rows all{0, kHeight};
    std::vector<SDL_Rect> changed;
    bool odd = false;
    for (auto _ : state) {
        changed.clear();
        odd = !odd;
        benchmark::DoNotOptimize(
            SdlWindow::ShowRows(odd ? *f.a : *f.b, *f.window, {&all, 1}, false, changed));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowRowsEveryRowChanged)->Unit(benchmark::kMillisecond);

void BM_ShowRowsNothingChanged(benchmark::State& state) {
    Frames f;
    const FrameRecorder::Rows all{0, kHeight};
    std::vector<SDL_Rect> changed;
    SdlWindow::ShowRows(*f.a, *f.window, {&all, 1}, true, changed);
    for (auto _ : state) {
        changed.clear();
        benchmark::DoNotOptimize(SdlWindow::ShowRows(*f.a, *f.window, {&all, 1}, false, changed));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowRowsNothingChanged)->Unit(benchmark::kMillisecond);

void BM_CompareWithCopyBlitEveryRowChanged(benchmark::State& state) {
    Frames f;
    SDL_SetSurfaceBlendMode(f.a, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(f.b, SDL_BLENDMODE_NONE);
    const auto pitch = static_cast<std::size_t>(f.a->pitch);
    std::vector<std::uint8_t> shown(pitch * kHeight, 0);
    std::vector<SDL_Rect> changed;
    bool odd = false;
    for (auto _ : state) {
        changed.clear();
        odd = !odd;
        SDL_Surface* s = odd ? f.a : f.b;
        const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
        const auto at = [&](int row) { return static_cast<std::size_t>(row) * pitch; };
        const auto differs = [&](int row) {
            return std::memcmp(pixels + at(row), shown.data() + at(row), pitch) != 0;
        };
        for (int y = 0; y < kHeight;) {
            if (!differs(y)) {
                ++y;
                continue;
            }
            int end = y + 1;
            while (end < kHeight && differs(end)) ++end;
            SDL_Rect rows{0, y, kWidth, end - y};
            changed.push_back(rows);
            SDL_BlitSurface(s, &rows, f.window, &rows);
            std::memcpy(shown.data() + at(y), pixels + at(y), at(end) - at(y));
            y = end;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompareWithCopyBlitEveryRowChanged)->Unit(benchmark::kMillisecond);

void BM_CompareWithCopyNothingChanged(benchmark::State& state) {
    Frames f;
    const auto pitch = static_cast<std::size_t>(f.a->pitch);
    std::vector<std::uint8_t> shown(
        static_cast<const std::uint8_t*>(f.a->pixels),
        static_cast<const std::uint8_t*>(f.a->pixels) + pitch * kHeight);
    for (auto _ : state) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * pitch;
            differing += std::memcmp(static_cast<const std::uint8_t*>(f.a->pixels) + at,
                                     shown.data() + at, pitch) != 0;
        }
        benchmark::DoNotOptimize(differing);
    }
}
BENCHMARK(BM_CompareWithCopyNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fd::bench
BENCHMARK_MAIN();
