// A window for the benchmarks that present frames, or the case skipped with the reason when
// none can be opened (no display).
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/SdlWindow.h"

namespace fd::bench {

// Opens `window` with `options` and returns true; without a display, marks `state` skipped,
// runs its loop empty and returns false.
inline bool OpenWindowOrSkip(benchmark::State& state, std::optional<SdlWindow>& window,
                             const SdlWindow::Options& options) {
    try {
        window.emplace(options);
        return true;
    } catch (const std::runtime_error& e) {
        state.SkipWithError((std::string("no window: ") + e.what()).c_str());
        for (auto _ : state) {
        }
        return false;
    }
}

}  // namespace fd::bench
