// The fighting framework, one per running game: it owns its parts and hands them out, and
// callers (screens included) reach each part through it:
//   screenFlow()      screens, the roles they fill and screen changes (ScreenFlow.h)
//   rosters()         the fighters, the three rosters, both players' fighters (Rosters.h)
//   story()           story mode and what follows a fight (StoryFlow.h)
//   fightSession()    the running fight (FightSession.h)
//   delayedActions()  actions run later, owned by the framework (DelayedActions.h)
//   audio()           music, sounds and volumes (FrameworkAudio.h)
// and the game's seam: behaviours() (the catalog scene files name), scenes() (the scene
// library) and screenRegistry() (screens and their extensions; see GameRegistry.h). The
// framework itself keeps only what spans its parts: the game mode, the stages and the one
// chosen, starting a fight under the mode's rules, the random source and the players'
// controllers.
//
// Nothing reaches a framework but through a reference handed over: every screen and every
// behaviour that needs one is given its own at construction, so two frameworks (two games)
// can live in one process, each with its own screens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/DelayedActions.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FightSession.h"
#include "platform/framework/FrameworkAudio.h"
#include "platform/framework/FrameworkScreen.h"
#include "platform/framework/GameMode.h"
#include "platform/framework/PlatformServices.h"
#include "platform/framework/Rosters.h"
#include "platform/framework/ScreenFlow.h"
#include "platform/framework/ScreenRegistry.h"
#include "platform/framework/Stages.h"
#include "platform/framework/StoryFlow.h"
#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneLibrary.h"

namespace fd {

struct FighterDefinition;
class AudioDevice;
class Framework;

// A player's input controller. Screens hand it option-selection requests; the framework
// delivers each one back to the shown screen's OnOptionSelected.
class InputController {
  public:
    InputController(Framework& framework, int player) : framework_(framework), player_(player) {}
    int player() const { return player_; }
    void RequestOptionSelection(int option);

  private:
    Framework& framework_;
    int player_;
};

class Framework final : public FrameHook {
  public:
    Framework(Engine& engine, PlatformServices services);
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // True until the game's first main menu has run its opening; each framework starts as a
    // fresh process does.
    bool once = true;

    Engine& engine() const { return engine_; }
    const PlatformServices& services() const { return services_; }

    // --- the parts ---
    ScreenFlow& screenFlow() { return screenFlow_; }
    const ScreenFlow& screenFlow() const { return screenFlow_; }
    Rosters& rosters() { return rosters_; }
    const Rosters& rosters() const { return rosters_; }
    StoryFlow& story() { return story_; }
    const StoryFlow& story() const { return story_; }
    FightSession& fightSession() { return fights_; }
    const FightSession& fightSession() const { return fights_; }
    DelayedActions& delayedActions() { return delayed_; }
    FrameworkAudio& audio() { return audio_; }
    const FrameworkAudio& audio() const { return audio_; }

    // --- behaviours, scene files and screens for the game ---
    BehaviourCatalog& behaviours() const { return *catalog_; }
    SceneLibrary& scenes() const { return *scenes_; }
    ScreenRegistry& screenRegistry() const { return *screenRegistry_; }

    GameMode gameMode = GameMode::None;

    // --- players (1 and 2) ---
    static constexpr int kLocalPlayer = 1;
    int GetLocalPlayer() const { return kLocalPlayer; }
    // The controller of player n (n outside 1..2 gives player 1's).
    InputController& GetInputController(int player);

    // --- stages ---
    // The game's stages (Stages.h); none until the game sets them.
    const Stages& stages() const { return stages_; }
    void SetStages(Stages stages) { stages_ = std::move(stages); }
    // The stage of the next fight, 1 .. stages().count().
    int selectedStage = 1;

    // --- fights ---
    // Shows the fight screen for player 1's and player 2's fighters (after loading battle);
    // refused with an error when a player has no fighter.
    void StartFight();
    // The fight screen calls it when shown: fightSession().rules as the game mode has them,
    // in training without the round clock and with a computer that only blocks or stands; in
    // story mode the opponents grow harder one by one.
    bool BeginFight() { return fights_.Begin(RulesForMode()); }
    FightRules RulesForMode() const;

    std::mt19937& random() { return random_; }
    void Seed(std::uint32_t seed) {
        seed_ = seed;
        random_.seed(seed);
    }
    std::uint32_t seed() const { return seed_; }

    // Once a frame: the due delayed actions, then the screen flow.
    void OnFrame() override;

  private:
    Engine& engine_;
    PlatformServices services_;
    std::unique_ptr<BehaviourCatalog> catalog_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::unique_ptr<ScreenRegistry> screenRegistry_;
    std::mt19937 random_;
    std::uint32_t seed_ = 1;
    Rosters rosters_;
    ScreenFlow screenFlow_;
    DelayedActions delayed_;
    FrameworkAudio audio_;
    FightSession fights_;
    StoryFlow story_;
    InputController controllers_[2];
    Stages stages_;
};

}  // namespace fd
