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
//   BM_Frame/SCREEN/NTH    a whole game frame (1080 x 1920, the software renderer) of a screen
//                          reached from a fresh game without drawing on the way: NTH 0 its
//                          first frame (the longest of its first three), NTH 30 a later one,
//                          the anchor. Every screen that shows portraits or figures: the main
//                          menu as the game opens (its two figures) and later, the store, the card
//                          collection, the story's opening, loading screens, fight, victory, game
//                          over and completion, the versus selection and the stage selection.
//                          SCREEN_..._looked_at: the store, the story's opening and the stage
//                          selection's first frame after half a second of the screen before
//                          was drawn, as a player reaches them (that screen paints their art
//                          ahead).
//
// A fighter's art belongs to the game that loaded the fighter, so every iteration paints it
// afresh; a stage's art is kept for the process, so only the first iteration of the first case
// that shows a stage paints it (run one case alone with --benchmark_filter to see that).
//
// x_memset is the case's time over a memset's, measured again just before the case; x_frame
// its time over one frame at 60 frames a second (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "ScriptRunner.h"
#include "core/FighterStockData.h"
#include "frontend/SdlFrontEnd.h"
#include "frontend/SdlWindow.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "platform/framework/FighterArt.h"
#include "platform/render/Canvas.h"
#include "support/BusyScreens.h"
#include "support/MemsetAnchor.h"
#include "support/TempDir.h"
#include "support/WindowOrSkip.h"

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

// In a screen's script: half a second of the screen so far drawn, as a player looks at it.
const std::string kLook = "(30 frames drawn)";

// A screen reached from a fresh start by script lines, none of its frames drawn on the way.
struct Shown {
    const char* name;
    std::vector<std::string> script;
};

std::vector<std::string> FromCards(std::initializer_list<std::string> more) {
    std::vector<std::string> lines = fd::bench::FromMainMenu(
        {"tap StoryModeButton", "await screen CharacterPool", "tap OnSelect",
         "await screen StoryModeOpeningScreen", "tap OnContinue"});
    lines.insert(lines.end(), more);
    return lines;
}

std::vector<std::string> FromVersus(std::initializer_list<std::string> more) {
    std::vector<std::string> lines = fd::bench::FromMainMenu(
        {"tap FightModeButton", "await screen VersusModeScreen", "tap OnVersusCPU",
         "await screen DefaultVSModeCharacterSelectionGUI"});
    lines.insert(lines.end(), more);
    return lines;
}

const std::vector<Shown>& Screens() {
    static const std::vector<Shown> screens = {
        // The main menu as the game opens, its two figures standing.
        {"opening", {"await screen MainMenuScreen"}},
        {"main_menu", fd::bench::FromMainMenu({})},
        {"store", fd::bench::FromMainMenu({"tap StoreButton", "await screen DefaultStoreManager"})},
        {"card_collection",
         fd::bench::FromMainMenu({"tap StoryModeButton", "await screen CharacterPool"})},
        {"story_opening",
         fd::bench::FromMainMenu({"tap StoryModeButton", "await screen CharacterPool",
                                  "tap OnSelect", "await screen StoryModeOpeningScreen"})},
        {"story_loading", FromCards({"await screen StoryModeLoadingScreen"})},
        {"loading_battle", FromCards({"await screen LoadingBattleScreen"})},
        {"fight", FromCards({"await screen FightScreen"})},
        {"victory", FromCards({"await screen FightScreen", "fight-end 1 1000",
                               "await screen DefaultVictoryScreen"})},
        {"game_over", FromCards({"await screen FightScreen", "fight-end 1 1000",
                                 "await screen DefaultVictoryScreen", "tap OnNext",
                                 "await screen FightScreen 20", "fight-end 2 0",
                                 "await screen GameOverScreen"})},
        {"story_complete",
         FromCards(
             {"await screen FightScreen", "fight-end 1 1000", "await screen DefaultVictoryScreen",
              "tap OnNext", "await screen FightScreen 20", "fight-end 1 700",
              "await screen DefaultVictoryScreen", "tap OnNext", "await screen FightScreen 20",
              "fight-end 1 300", "await screen DefaultVictoryScreen", "tap OnNext",
              "await screen DefaultCongratulationsScreen"})},
        // As a player reaches them: the screen before looked at for half a second.
        {"store_menu_looked_at",
         fd::bench::FromMainMenu({kLook, "tap StoreButton", "await screen DefaultStoreManager"})},
        {"story_opening_cards_looked_at",
         fd::bench::FromMainMenu({"tap StoryModeButton", "await screen CharacterPool", kLook,
                                  "tap OnSelect", "await screen StoryModeOpeningScreen"})},
        {"stage_selection_versus_looked_at",
         FromVersus({kLook, "tap OnFight", "await screen StageSelectionScreen"})},
        {"versus_selection", FromVersus({})},
        {"stage_selection", FromVersus({"tap OnFight", "await screen StageSelectionScreen"})},
    };
    return screens;
}

// The longest of the three game frames from the `nth` drawn on the screen `shown`, in a fresh
// game (seed 1) at 1080 x 1920.
// With `windowed`, in a 1080 x 1920 window, each frame presented (skipped without a display).
void BM_Frame(benchmark::State& state, const Shown& shown, bool windowed) {
    const auto nth = static_cast<int>(state.range(0));
    fd::Log::SetEcho(false);
    fd::UseFrontEnd(fd::SdlFrontEndInstance());
    fd::SoftwareRenderer::Options options;
    options.width = fd::bench::kAnchorWidth;
    options.height = fd::bench::kAnchorHeight;
    options.assets = fd::Assets().root() / "assets";
    std::optional<fd::SoftwareRenderer> offscreen;
    std::optional<fd::SdlWindow> window;
    if (windowed) {
        fd::SdlWindow::Options o;
        o.assets = options.assets;
        o.size = fd::SdlWindow::Size{options.width, options.height};
        if (!fd::bench::OpenWindowOrSkip(state, window, o)) return;
    } else {
        offscreen.emplace(options);
    }
    fd::Renderer& renderer = windowed ? static_cast<fd::Renderer&>(window->renderer()) : *offscreen;
    auto frame = [&](fd::Game& game) {
        game.Frame();
        if (window) window->Present();
    };
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const fd::test::TempDir dir;
        std::ostringstream out, err;
        fd::GameOptions game;
        game.dataDirectory = dir.path();
        game.seed = 1;
        fd::ScriptRunner runner(game, out, err);
        fd::Engine& engine = runner.game()->engine();
        for (const std::string& line : shown.script) {
            if (line == kLook) {
                engine.SetRenderer(&renderer);
                for (int i = 0; i < 30; ++i) frame(*runner.game());
                engine.SetRenderer(nullptr);
                continue;
            }
            try {
                runner.Execute(line);
            } catch (const std::exception& e) {
                state.SkipWithError((line + ": " + e.what() + "\n" + err.str()).c_str());
                return;
            }
        }
        engine.SetRenderer(&renderer);
        for (int i = 0; i < nth; ++i) frame(*runner.game());
        double longest = 0.0;
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            frame(*runner.game());
            longest =
                std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
        }
        engine.SetRenderer(nullptr);
        state.SetIterationTime(longest);
        total += longest;
        ++frames;
    }
    const double mean = total / static_cast<double>(std::max(1L, frames));
    state.counters["x_memset"] = mean / fd::bench::MemsetSeconds();
    state.counters["x_frame"] = mean / kFrameSeconds;
}

const bool kRegistered = [] {
    for (const Shown& shown : Screens()) {
        auto* b = benchmark::RegisterBenchmark(
            ("BM_Frame/" + std::string(shown.name)).c_str(),
            [&shown](benchmark::State& s) { BM_Frame(s, shown, false); });
        b->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        if (!std::string_view(shown.name).ends_with("_looked_at")) b->Arg(30);
    }
    // The worst in a window too.
    for (const char* name : {"store", "store_menu_looked_at"}) {
        const auto shown = std::find_if(Screens().begin(), Screens().end(), [name](const Shown& s) {
            return s.name == std::string_view(name);
        });
        auto* b = benchmark::RegisterBenchmark(
            ("BM_WindowFrame/" + std::string(name)).c_str(),
            [&shown = *shown](benchmark::State& s) { BM_Frame(s, shown, true); });
        b->Arg(0)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
