// The busiest screens' frames at a phone's 1080 x 1920 pixels, timed the same way in the
// native build and in the browser build, so that the two can be set side by side:
//
//   build/release/bench/browser_frames [FRAMES [ROUNDS]]   natively
//   build/web/bench/browser_frames.js                  the same code as WebAssembly, in a page
//                                                     (web/bench/figures.mjs runs both at once)
//
// Each screen (bench/support/BusyScreens.h) is reached by a headless game (seed 1, fresh saves)
// playing a few script lines, then FRAMES (120, rounded up to tens) of its frames are run one
// after the other into an offscreen software renderer of 1080 x 1920: input, logic and
// drawing, no showing, timed ten frames at a time; all of that ROUNDS (3) times (a browser
// compiles the hot code better after a while). Printed: one JSON line per round, screen and
// canvas build, {"round", "screen", "instructions", "frames", "medianMs", "p90Ms"} (the median
// and the 90th percentile of the ten-frame means).
// The browser build has the canvas' baseline loops only (built for the browser's 128-bit
// vector instructions); natively both are timed.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "frontend/SdlFrontEnd.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "support/BusyScreens.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Frames are timed ten at a time: the browser's clock counts only tenths of a millisecond.
constexpr int kBlock = 10;

void Time(int round, const fd::bench::BusyScreen& screen, fd::Canvas::Instructions instructions,
          const char* build, int frames) {
    const fd::test::TempDir dir;
    std::ostringstream out, err;
    const auto runner = fd::bench::PlayTo(screen, dir.path(), out, err);
    fd::SoftwareRenderer::Options ro;
    ro.width = 1080;
    ro.height = 1920;
    ro.assets = fd::Assets().root() / "assets";
    ro.instructions = instructions;
    // One drawing thread on both sides: the browser's build has no others, so the native figure
    // it is held against is the same work on one core.
    ro.workers = 1;
    fd::SoftwareRenderer renderer(ro);
    fd::Game& game = *runner->game();
    game.engine().SetRenderer(&renderer);
    for (int i = 0; i < 10; ++i) game.Frame();  // the text cache warm
    std::vector<double> ms;
    for (int i = 0; i < frames; i += kBlock) {
        const auto start = Clock::now();
        for (int j = 0; j < kBlock; ++j) game.Frame();
        ms.push_back(Ms(Clock::now() - start) / kBlock);
    }
    game.engine().SetRenderer(nullptr);
    std::sort(ms.begin(), ms.end());
    std::cout << "{\"round\": " << round << ", \"screen\": \"" << screen.name
              << "\", \"instructions\": \"" << build << "\", \"frames\": " << ms.size() * kBlock
              << ", \"medianMs\": " << ms[ms.size() / 2]
              << ", \"p90Ms\": " << ms[ms.size() * 9 / 10] << "}" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
        const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
        if (frames < 1 || frames > 100000 || rounds < 1 || rounds > 100) {
            std::cerr << "usage: browser_frames [FRAMES (1 to 100000) [ROUNDS (1 to 100)]]\n";
            return 2;
        }
#ifdef __EMSCRIPTEN__
        fd::UseAssets(fd::AssetFolder("/fightdeck"));
#endif
        fd::Log::SetEcho(false);
        fd::UseFrontEnd(fd::SdlFrontEndInstance());
        for (int round = 0; round < rounds; ++round) {
            for (const fd::bench::BusyScreen& screen : fd::bench::BusyScreens()) {
                Time(round, screen, fd::Canvas::Instructions::Baseline, "baseline", frames);
                if (fd::Canvas::WideAvailable()) {
                    Time(round, screen, fd::Canvas::Instructions::Widest, "widest", frames);
                }
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "browser_frames: " << e.what() << "\n";
        return 1;
    }
}
