// The anchor the drawing benchmarks are measured against: a memset of one whole RGBA frame.
// Include in exactly one source file of a benchmark executable; it registers BM_Memset for a
// 1080 x 1920 frame.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fd::bench {

inline constexpr int kAnchorWidth = 1080;
inline constexpr int kAnchorHeight = 1920;

inline void BM_Memset(benchmark::State& state) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kAnchorWidth) * kAnchorHeight * 4);
    int value = 0;
    for (auto _ : state) {
        std::memset(frame.data(), ++value & 0xFF, frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

// Seconds one memset of a whole frame takes now: the median of many, on a warm buffer as
// BM_Memset measures it. A case measures it again just before its frames.
inline double MemsetSeconds() {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kAnchorWidth) * kAnchorHeight * 4);
    std::vector<double> times;
    for (int i = 0; i < 51; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memset(frame.data(), i & 0xFF, frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 25, times.end());
    return times[25];
}

}  // namespace fd::bench
