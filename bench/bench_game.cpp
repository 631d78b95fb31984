// The whole game headless, one frame at a time: the main menu's opening standing idle, the
// ready main menu, the credits scrolling through their pages, the store, the card collection,
// the versus selection, the victory screen after its reward, and a running versus fight
// (restarted, outside the measurement, whenever it ends).
// Reported: time per frame (target under 100 us) and heap allocations per steady-state frame
// (target none).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "FrontEnd.h"
#include "Game.h"
#include "frontend/SdlFrontEnd.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "support/AllocationCounter.h"
#include "support/FightSetup.h"
#include "support/TempDir.h"
#include "widgets/CreditsDisplay.h"

namespace {

// Plays nothing and keeps nothing: the recording device of headless runs keeps every clip for
// the scripts, so its list would grow (and allocate) with every blow of a long fight, which is
// the test double's cost, not the game's.
class SilentAudioDevice final : public fd::AudioDevice {
  public:
    void PlayMusic(const std::string&, bool) override {}
    void PlaySound(const std::string&) override {}
    void StopAllSounds() override {}
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
};

std::unique_ptr<fd::Game> StartGame(const fd::test::TempDir& dir) {
    static SilentAudioDevice silence;
    fd::Log::SetEcho(false);
    // The pictures screens show are read through the front-end, which a game loads from
    // beside its executable: a benchmark has the front-end linked in instead.
    fd::UseFrontEnd(fd::SdlFrontEndInstance());
    fd::GameOptions options;
    options.dataDirectory = dir.path();
    options.audio = &silence;
    auto game = std::make_unique<fd::Game>(options);
    for (int i = 0; i < 120; ++i) game->Frame();  // start-up, main menu, its first animations
    return game;
}

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Steady frames of whatever the game shows now.
void MeasureFrames(benchmark::State& state, fd::Game& game) {
    const long long before = fd::bench::allocations.load();
    for (auto _ : state) game.Frame();
    Report(state, fd::bench::allocations.load() - before);
    state.SetLabel(game.framework().screenFlow().currentScreenName());
}

void BM_MainMenuFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    for (int i = 0; i < 600; ++i) game->Frame();  // warm up: routines, vector growth
    MeasureFrames(state, *game);
}
BENCHMARK(BM_MainMenuFrame);

// Clicks the one shown button of that name, as a tap would.
void Click(fd::Game& game, const std::string& name) {
    for (fd::GameObject* o : game.engine().FindAll(name)) {
        if (auto* b = o->GetBehaviour<fd::Button>(); b != nullptr && o->activeInHierarchy()) {
            b->Click();
        }
    }
}

// The ready main menu after Play and the daily reward: the title keeps easing and the
// wallet is watched every frame.
void BM_ReadyMainMenuFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    Click(*game, "PlayButton");
    for (int i = 0; i < 180; ++i) game->Frame();
    Click(*game, "day1");
    for (int i = 0; i < 600; ++i) game->Frame();
    const auto panel = game->engine().FindAll("DailyRewards");
    if (panel.size() != 1 || panel[0]->activeInHierarchy()) {
        state.SkipWithError("the main menu did not get past its opening and daily reward");
        return;
    }
    MeasureFrames(state, *game);
}
BENCHMARK(BM_ReadyMainMenuFrame);

// A screen shown from the main menu, measured after `warmUpFrames`.
void MeasureScreen(benchmark::State& state, fd::ScreenRole role, int warmUpFrames) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    game->framework().screenFlow().Show(role);
    for (int i = 0; i < warmUpFrames; ++i) game->Frame();
    MeasureFrames(state, *game);
}

// The credits' pages must be there: without them the screen would draw nothing to scroll.
void BM_CreditsFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    game->framework().screenFlow().Show(fd::ScreenRole::Credits);
    for (int i = 0; i < 1200; ++i) game->Frame();  // a whole cycle of the pages and more
    const auto pages = game->engine().FindAll("CreditsPages");
    const fd::CreditsDisplay* display =
        pages.size() == 1 ? pages[0]->GetBehaviour<fd::CreditsDisplay>() : nullptr;
    const bool allPages =
        display != nullptr && display->img.size() >= 2 &&
        std::none_of(display->img.begin(), display->img.end(), [](const auto& t) { return !t; });
    if (!allPages) {
        state.SkipWithError("the credits screen shows no pages to scroll");
        return;
    }
    MeasureFrames(state, *game);
}
BENCHMARK(BM_CreditsFrame);

void BM_StoreFrame(benchmark::State& state) {
    MeasureScreen(state, fd::ScreenRole::Store, 600);
}
BENCHMARK(BM_StoreFrame);

void BM_CardCollectionFrame(benchmark::State& state) {
    MeasureScreen(state, fd::ScreenRole::CharacterSelection, 600);
}
BENCHMARK(BM_CardCollectionFrame);

void BM_VersusSelectionFrame(benchmark::State& state) {
    MeasureScreen(state, fd::ScreenRole::VersusModeSelection, 600);
}
BENCHMARK(BM_VersusSelectionFrame);

// After a story win: the stars, the card, and the reward paid and flashed a second later.
void BM_VictoryFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    fd::Framework& f = game->framework();
    f.gameMode = fd::GameMode::StoryMode;
    f.rosters().SetPlayerCharacter(1, f.rosters().GetStoryModeRoster().at(0));
    f.rosters().SetCurrentLifePoints(1, 600.0f);
    f.screenFlow().Show(fd::ScreenRole::Victory);
    for (int i = 0; i < 600; ++i) game->Frame();
    MeasureFrames(state, *game);
}
BENCHMARK(BM_VictoryFrame);

void BM_FightFrame(benchmark::State& state) {
    fd::test::TempDir dir;
    auto game = StartGame(dir);
    fd::Framework& f = game->framework();
    fd::bench::EnterFight(*game);
    long long allocations = 0;
    long long restarts = 0;
    long long mark = fd::bench::allocations.load();
    for (auto _ : state) {
        const long long frameStart = fd::bench::allocations.load();
        game->Frame();
        if (!fd::bench::InFight(*game)) {
            // The fight ended in this frame, which is no steady frame: its allocations are
            // left out, and another fight starts unmeasured.
            state.PauseTiming();
            allocations += frameStart - mark;
            ++restarts;
            fd::bench::EnterFight(*game);
            mark = fd::bench::allocations.load();
            state.ResumeTiming();
        }
    }
    allocations += fd::bench::allocations.load() - mark;
    Report(state, allocations);
    state.counters["fights_restarted"] = static_cast<double>(restarts);
    state.SetLabel(f.screenFlow().currentScreenName());
}
BENCHMARK(BM_FightFrame);

}  // namespace

BENCHMARK_MAIN();
