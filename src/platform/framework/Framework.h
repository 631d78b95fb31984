// The fighting framework, one per running game: a thin facade over its parts, each of which
// callers may also reach directly:
//   screenFlow()      screens and screen changes (ScreenFlow.h)
//   rosters()         the fighters, the three rosters, both players' fighters (Rosters.h)
//   story()           story mode and what follows a fight (StoryFlow.h)
//   fightSession()    the running fight (FightSession.h)
//   delayedActions()  actions run later, owned by the framework (DelayedActions.h)
//   audio()           music, sounds and volumes (FrameworkAudio.h)
// and the game's seam: behaviours() (the catalog scene files name), scenes() (the scene
// library) and screenRegistry() (screens and their extensions; see GameRegistry.h). Screens
// built from scene files are handed their framework; Instance() remains for code outside
// any screen.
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

// The names under which the framework shows its screens; the game registers its own
// screens under the names listed here.
struct ScreenNames {
    std::string mainMenu = "MainMenuScreen";
    std::string options = "OptionsScreen";
    std::string credits = "CreditsScreen";
    std::string storyModeOpening = "StoryModeOpeningScreen";
    std::string stageSelection = "StageSelectionScreen";
    std::string loadingBattle = "LoadingBattleScreen";
    std::string versusMode = "VersusModeScreen";
    std::string networkGame = "NetworkGameScreen";
    std::string fight = "FightScreen";
    std::string gameOver = "GameOverScreen";
    std::string characterSelection = "CharacterPool";
    std::string store = "DefaultStoreManager";
    std::string versusModeSelection = "DefaultVSModeCharacterSelectionGUI";
    std::string storyModeLoading = "StoryModeLoadingScreen";
    std::string victory = "DefaultVictoryScreen";
    std::string congratulations = "DefaultCongratulationsScreen";
};

class Framework final : public FrameHook {
  public:
    Framework(Engine& engine, PlatformServices services);
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The running framework, or nullptr.
    static Framework* Instance();
    // Process-wide flag, true at program start.
    static inline bool once = true;

    Engine& engine() const { return engine_; }
    const PlatformServices& services() const { return services_; }
    ScreenNames screens;

    // --- the parts ---
    ScreenFlow& screenFlow() { return screenFlow_; }
    const ScreenFlow& screenFlow() const { return screenFlow_; }
    Rosters& rosters() { return rosters_; }
    const Rosters& rosters() const { return rosters_; }
    StoryFlow& story() { return story_; }
    FightSession& fightSession() { return fights_; }
    const FightSession& fightSession() const { return fights_; }
    DelayedActions& delayedActions() { return delayed_; }
    FrameworkAudio& audio() { return audio_; }
    const FrameworkAudio& audio() const { return audio_; }

    // --- behaviours, scene files and screens for the game ---
    BehaviourCatalog& behaviours() const { return *catalog_; }
    SceneLibrary& scenes() const { return *scenes_; }
    ScreenRegistry& screenRegistry() const { return *screenRegistry_; }

    // --- fighters and rosters (Rosters) ---
    void SetFighters(std::vector<std::shared_ptr<FighterDefinition>> fighters) {
        rosters_.SetFighters(std::move(fighters));
    }
    std::vector<FighterDefinition*> GetStoryModeRoster() const {
        return rosters_.GetStoryModeRoster();
    }
    std::vector<FighterDefinition*> GetVersusModeRoster() const {
        return rosters_.GetVersusModeRoster();
    }
    std::vector<FighterDefinition*> GetTrainingRoomRoster() const {
        return rosters_.GetTrainingRoomRoster();
    }
    void SetVersusModeRoster(std::vector<FighterDefinition*> r) {
        rosters_.SetVersusModeRoster(std::move(r));
    }
    void SetTrainingRoomRoster(std::vector<FighterDefinition*> r) {
        rosters_.SetTrainingRoomRoster(std::move(r));
    }

    GameMode gameMode = GameMode::None;

    // --- players (1 and 2) ---
    static constexpr int kLocalPlayer = 1;
    int GetLocalPlayer() const { return kLocalPlayer; }
    FighterDefinition* GetPlayerCharacter(int player) const {
        return rosters_.GetPlayerCharacter(player);
    }
    void SetPlayerCharacter(int player, FighterDefinition* fighter) {
        rosters_.SetPlayerCharacter(player, fighter);
    }
    void UnsetPlayerCharacter(int player) { SetPlayerCharacter(player, nullptr); }
    // The controller of player n (n outside 1..2 gives player 1's).
    InputController& GetInputController(int player);
    // Current life points of player n's fighter in (or after) the last fight.
    float GetCurrentLifePoints(int player) const { return rosters_.GetCurrentLifePoints(player); }
    void SetCurrentLifePoints(int player, float life) {
        rosters_.SetCurrentLifePoints(player, life);
    }

    // --- screens (ScreenFlow) ---
    void RegisterScreen(const std::string& name, SceneBuilder build) {
        screenFlow_.RegisterScreen(name, std::move(build));
    }
    void ShowScreen(const std::string& name, std::function<void()> next = {}) {
        screenFlow_.ShowScreen(name, std::move(next));
    }
    void ShowMainMenuScreen() { ShowScreen(screens.mainMenu); }
    void ShowStoreScreen() { ShowScreen(screens.store); }
    void ShowNetworkGameScreen() { ShowScreen(screens.networkGame); }
    void ShowStageSelectionScreen() { ShowScreen(screens.stageSelection); }
    void ShowStoryModeOpeningScreen() { ShowScreen(screens.storyModeOpening); }
    void ShowVersusModeScreen() { ShowScreen(screens.versusMode); }
    void ShowVersusModeSelectionScreen() { ShowScreen(screens.versusModeSelection); }
    void ShowOptionsScreen() { ShowScreen(screens.options); }
    void ShowCreditsScreen() { ShowScreen(screens.credits); }
    void ShowCharacterSelectionScreen() { ShowScreen(screens.characterSelection); }
    bool HasScreen(const std::string& name) const { return screenFlow_.HasScreen(name); }
    const std::string& currentScreenName() const { return screenFlow_.currentScreenName(); }
    FrameworkScreen* currentScreen() const { return screenFlow_.currentScreen(); }
    bool screenChangePending() const { return screenFlow_.screenChangePending(); }

    // --- stages ---
    static constexpr int kStageCount = 3;
    // The stage of the next fight, 1 .. kStageCount.
    int selectedStage = 1;
    // Display name of stage n; stages outside the range read as stage 1.
    static const char* StageName(int stage);

    // --- story mode and fights (StoryFlow, FightSession) ---
    void StartStoryMode() { story_.Start(); }
    // The story opening calls it when shown, so a story entered by showing the opening
    // directly has its opponents too.
    void PrepareStoryMode() { story_.Prepare(); }
    void ShowNextStoryFight() { story_.ShowNextFight(); }
    const std::vector<FighterDefinition*>& storyOpponents() const { return story_.opponents(); }
    int storyStage() const { return story_.stage(); }
    // Shows the fight screen for player 1's and player 2's fighters (after loading battle);
    // refused with an error when a player has no fighter.
    void StartFight();
    // Ends the running fight, if any, and continues the flow as the fight would have (see
    // FightSession::End).
    void EndFight(int winner, float player1Life) { fights_.End(winner, player1Life); }
    // Called when a fight is over; continues the flow of the game mode.
    void OnFightFinished(int winner) { story_.FightFinished(winner); }
    void RetryStoryFight() { story_.Retry(); }
    // The fight screen calls these: BeginFight when shown, AdvanceFight every frame, Act for
    // the player's buttons and AbandonFight when taken down. BeginFight plays fightRules
    // as the game mode has them: in training without the round clock and with a computer
    // that only blocks or stands; in story mode the opponents grow harder one by one.
    bool BeginFight() { return fights_.Begin(RulesForMode()); }
    FightRules RulesForMode() const;
    // Back from a finished fight outside story mode (the result's back button).
    void LeaveFight() { story_.LeaveFight(); }
    void AdvanceFight(double seconds) { fights_.Advance(seconds); }
    bool Act(FightAction action) { return fights_.Act(kLocalPlayer, action); }
    void AbandonFight() { fights_.Abandon(); }
    const Fight* fight() const { return fights_.fight(); }
    bool fightRunning() const { return fights_.running(); }

    std::mt19937& random() { return random_; }
    void Seed(std::uint32_t seed) {
        seed_ = seed;
        random_.seed(seed);
    }
    std::uint32_t seed() const { return seed_; }

    // --- delayed actions (DelayedActions) ---
    void DelayLocalAction(std::function<void()> action, double seconds, ObjectRef guard = {}) {
        delayed_.DelayLocalAction(std::move(action), seconds, guard);
    }
    void DelaySynchronizedAction(std::function<void()> action, double seconds,
                                 ObjectRef guard = {}) {
        delayed_.DelaySynchronizedAction(std::move(action), seconds, guard);
    }
    std::size_t pendingDelayedActions() const { return delayed_.pending(); }

    // --- music and sound (FrameworkAudio) ---
    void PlayMusic(const std::string& clip) { audio_.PlayMusic(clip); }
    void PlaySound(const std::string& clip) { audio_.PlaySound(clip); }
    void StopAllSounds() { audio_.StopAllSounds(); }
    void SetMusicVolume(float v) { audio_.SetMusicVolume(v); }
    void SetSoundVolume(float v) { audio_.SetSoundVolume(v); }
    float musicVolume() const { return audio_.musicVolume(); }
    float soundVolume() const { return audio_.soundVolume(); }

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

  public:
    // The rules of the next fight (FightSession::rules).
    FightRules& fightRules;
};

}  // namespace fd
