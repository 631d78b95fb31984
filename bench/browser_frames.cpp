// The busiest screens' frames at a phone's 1080 x 1920 pixels, timed the same way in the
// native build and in the browser build, so that the two can be set side by side:
//
//   build/release/bench/browser_frames [FRAMES [ROUNDS]]   natively
//   build/web/bench/browser_frames.js                  the same code as WebAssembly, in a page
//                                                     (web/bench/figures.mjs runs both at once)
//
// Each screen is reached by a headless game (seed 1, fresh saves) playing a few script lines,
// then FRAMES (120) of its frames are run one after the other into an offscreen software
// renderer of 1080 x 1920: input, logic and drawing, no showing; all of that ROUNDS (3) times
// (a browser compiles the hot code better after a while). Printed: one JSON line per round,
// screen and canvas build, {"round", "screen", "instructions", "frames", "medianMs", "p90Ms"}.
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
#include "ScriptRunner.h"
#include "frontend/SdlFrontEnd.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Screen {
    const char* name;
    std::vector<std::string> script;  // from a fresh start
};

std::vector<std::string> FromMainMenu(std::vector<std::string> more) {
    std::vector<std::string> lines = {
        "await PlayButton shown",      "tap PlayButton", "await day1 shown", "tap day1",
        "await StoryModeButton shown", "wait 1"};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<Screen> Screens() {
    const std::vector<std::string> toVersus = {"tap FightModeButton",
                                               "await screen VersusModeScreen", "tap OnVersusCPU",
                                               "await screen DefaultVSModeCharacterSelectionGUI"};
    std::vector<std::string> toFight = toVersus;
    toFight.insert(toFight.end(), {"tap OnFight", "await screen StageSelectionScreen", "tap Stage1",
                                   "await screen FightScreen", "wait 2"});
    std::vector<std::string> toSelection = toVersus;
    toSelection.push_back("wait 1");
    return {
        {"reward_panel", {"await PlayButton shown", "tap PlayButton", "await day1 shown"}},
        {"credits", FromMainMenu({"tap CreditsButton", "await screen CreditsScreen", "wait 1"})},
        {"fight", FromMainMenu(toFight)},
        {"card_collection",
         FromMainMenu({"tap StoryModeButton", "await screen CharacterPool", "wait 1"})},
        {"versus_selection", FromMainMenu(toSelection)},
    };
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Time(int round, const Screen& screen, fd::Canvas::Instructions instructions, const char* build,
          int frames) {
    const fd::test::TempDir dir;
    fd::GameOptions options;
    options.dataDirectory = dir.path();
    options.seed = 1;
    std::ostringstream out, err;
    fd::ScriptRunner runner(options, out, err);
    for (const std::string& line : screen.script) runner.Execute(line);
    fd::SoftwareRenderer::Options ro;
    ro.width = 1080;
    ro.height = 1920;
    ro.assets = fd::Assets().root() / "assets";
    ro.instructions = instructions;
    fd::SoftwareRenderer renderer(ro);
    fd::Game& game = *runner.game();
    game.engine().SetRenderer(&renderer);
    for (int i = 0; i < 10; ++i) game.Frame();  // the text cache warm
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        game.Frame();
        ms.push_back(Ms(Clock::now() - start));
    }
    game.engine().SetRenderer(nullptr);
    std::sort(ms.begin(), ms.end());
    std::cout << "{\"round\": " << round << ", \"screen\": \"" << screen.name
              << "\", \"instructions\": \"" << build << "\", \"frames\": " << frames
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
            for (const Screen& screen : Screens()) {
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
