// The fighting framework: screens and screen changes, the game mode, the rosters, the players'
// fighters and input controllers, delayed actions, music and sounds, the story flow and the
// fights. One Framework exists per running game; screens reach it through Instance().
//
// Screens are scenes: showing a screen loads the scene registered under the screen's name
// (its class name), which replaces the previous screen's objects. Changes are queued and
// applied between frames, one per frame, in the order asked. After a screen's scene is built
// the framework calls OnShow on its FrameworkScreen (a plain scene, such as the card
// collection screen, has none and is shown all the same).
//
// Delayed actions belong to the framework, not to the screen that scheduled them: they run
// at their time even after that screen was taken down. An action given a guard object runs
// only while that object lives.
//
// The game reaches the framework through its registry (GameRegistry.h): the behaviour catalog
// scene files name, the scene library that builds them, and the screen registry with its
// screen extensions.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FrameworkScreen.h"
#include "platform/framework/GameMode.h"
#include "platform/framework/PlatformServices.h"
#include "platform/framework/ScreenRegistry.h"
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

    // --- fighters and rosters ---
    // Takes the fighter records; the framework owns them from now on. The story-mode,
    // versus-mode and training-room rosters start as all of them, in the given order.
    void SetFighters(std::vector<std::shared_ptr<FighterDefinition>> fighters);
    // Every call returns references to the same records.
    std::vector<FighterDefinition*> GetStoryModeRoster() const { return storyRoster_; }
    std::vector<FighterDefinition*> GetVersusModeRoster() const { return versusRoster_; }
    std::vector<FighterDefinition*> GetTrainingRoomRoster() const { return trainingRoster_; }
    void SetVersusModeRoster(std::vector<FighterDefinition*> r) { versusRoster_ = std::move(r); }
    void SetTrainingRoomRoster(std::vector<FighterDefinition*> r) {
        trainingRoster_ = std::move(r);
    }

    GameMode gameMode = GameMode::None;

    // --- players (1 and 2) ---
    static constexpr int kLocalPlayer = 1;
    int GetLocalPlayer() const { return kLocalPlayer; }
    // Player n's fighter, or nullptr when unset (or n is not 1 or 2).
    FighterDefinition* GetPlayerCharacter(int player) const;
    void SetPlayerCharacter(int player, FighterDefinition* fighter);
    void UnsetPlayerCharacter(int player) { SetPlayerCharacter(player, nullptr); }
    // The controller of player n (n outside 1..2 gives player 1's).
    InputController& GetInputController(int player);
    // Current life points of player n's fighter in (or after) the last fight.
    float GetCurrentLifePoints(int player) const;
    void SetCurrentLifePoints(int player, float life);

    // --- behaviours, scene files and screens for the game ---
    BehaviourCatalog& behaviours() const { return *catalog_; }
    SceneLibrary& scenes() const { return *scenes_; }
    ScreenRegistry& screenRegistry() const { return *screenRegistry_; }

    // --- screens ---
    void RegisterScreen(const std::string& name, SceneBuilder build);
    // Queues a change to the named screen. `next` becomes a StoryScreen's next-screen action.
    void ShowScreen(const std::string& name, std::function<void()> next = {});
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
    bool HasScreen(const std::string& name) const { return engine_.HasScene(name); }
    // Name of the screen (or plain scene) shown now; empty before the first one.
    const std::string& currentScreenName() const { return currentScreen_; }
    // The shown FrameworkScreen, or nullptr (none shown, or a plain scene).
    FrameworkScreen* currentScreen() const { return shown_.Get(); }
    bool screenChangePending() const { return !pendingScreens_.empty() || loading_; }

    // --- stages ---
    static constexpr int kStageCount = 3;
    // The stage of the next fight, 1 .. kStageCount.
    int selectedStage = 1;
    // Display name of stage n; stages outside the range read as stage 1.
    static const char* StageName(int stage);

    // --- story mode and fights ---
    // Story mode with player 1's fighter: the opening, then for each opponent the story
    // loading screen, loading battle, fight and (on a win) the victory screen; after the last
    // win the congratulations screen. A loss shows the game-over screen.
    void StartStoryMode();
    // Story mode, its opponents (the first three of the story roster that are not player
    // 1's fighter) and the first stage, without changing screen. The story opening calls it
    // when shown, so a story entered by showing the opening directly has its opponents too.
    void PrepareStoryMode();
    // Shows the loading screen of the current story fight (called by the story opening).
    void ShowNextStoryFight();
    // The opponents of the running story, in order.
    const std::vector<FighterDefinition*>& storyOpponents() const { return storyOpponents_; }
    int storyStage() const { return storyStage_; }
    // Shows the fight screen for player 1's and player 2's fighters (after loading battle);
    // refused with an error when a player has no fighter.
    void StartFight();
    // Ends the running fight, if any, and continues the flow as the fight would have:
    // `winner` 1 or 2 (anything else is refused with an error); player 1 keeps
    // `player1Life` life points (not-a-number or negative reads as 0).
    void EndFight(int winner, float player1Life);
    // Called by the fight when it is over; continues the flow of the game mode.
    void OnFightFinished(int winner);
    // Retry after a lost story fight: the same opponent again.
    void RetryStoryFight();
    // --- the running fight ---
    // The fight screen calls these: BeginFight when shown (a fight between player 1, played
    // by the local player, and player 2, played by the computer, seeded from random()),
    // AdvanceFight every frame, Act for the player's buttons and AbandonFight when taken
    // down. The current life points follow the fight; when it is over OnFightFinished runs
    // once.
    bool BeginFight();
    void AdvanceFight(double seconds);
    bool Act(FightAction action);
    void AbandonFight();
    // The running or last finished fight; nullptr before the first one and after a running
    // one was abandoned.
    const Fight* fight() const { return fight_.get(); }
    bool fightRunning() const { return fight_ != nullptr && fightRunning_; }
    FightRules fightRules;

    std::mt19937& random() { return random_; }
    void Seed(std::uint32_t seed) {
        seed_ = seed;
        random_.seed(seed);
    }
    std::uint32_t seed() const { return seed_; }

    // --- delayed actions ---
    // Runs `action` after `seconds` of game time. With a guard, only while the guard lives.
    void DelayLocalAction(std::function<void()> action, double seconds, ObjectRef guard = {});
    // The same for actions that all players run at once; with one player it behaves as the
    // local one.
    void DelaySynchronizedAction(std::function<void()> action, double seconds,
                                 ObjectRef guard = {});
    std::size_t pendingDelayedActions() const { return delayed_.size(); }

    // --- music and sound ---
    void PlayMusic(const std::string& clip);
    void PlaySound(const std::string& clip);
    void StopAllSounds();
    // Volumes in 0..1 (a NaN reads as 0), applied to the audio device at once and kept in
    // the preference store, when there is one, as whole percents under "MusicVolume" and
    // "SoundVolume"; the framework starts with the kept values.
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }

    void OnFrame() override;

  private:
    friend class InputController;
    struct Delayed {
        double at;
        std::function<void()> action;
        ObjectRef guard;
        bool guarded;
    };
    struct PendingScreen {
        std::string name;
        std::function<void()> next;
    };
    struct PendingOption {
        int player;
        int option;
    };
    void OnSceneLoaded(const std::string& name);
    void SyncFight();
    void ApplyMusicVolume(float v);
    void ApplySoundVolume(float v);
    void StoreVolume(const char* key, float volume);

    Engine& engine_;
    PlatformServices services_;
    std::unique_ptr<BehaviourCatalog> catalog_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::unique_ptr<ScreenRegistry> screenRegistry_;
    std::vector<std::shared_ptr<FighterDefinition>> fighters_;
    std::vector<FighterDefinition*> storyRoster_;
    std::vector<FighterDefinition*> versusRoster_;
    std::vector<FighterDefinition*> trainingRoster_;
    FighterDefinition* players_[2] = {nullptr, nullptr};
    float currentLife_[2] = {0.0f, 0.0f};
    InputController controllers_[2];

    std::deque<PendingScreen> pendingScreens_;
    bool loading_ = false;
    std::function<void()> loadingNext_;
    std::string currentScreen_;
    BehaviourRef<FrameworkScreen> shown_;

    std::vector<Delayed> delayed_;
    std::vector<PendingOption> options_;

    std::unique_ptr<Fight> fight_;
    bool fightRunning_ = false;

    std::vector<FighterDefinition*> storyOpponents_;
    int storyStage_ = 0;
    std::mt19937 random_;
    std::uint32_t seed_ = 1;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
};

}  // namespace fd
