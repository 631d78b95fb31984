#include "platform/framework/Framework.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"

namespace fd {

namespace {
Framework* g_instance = nullptr;
constexpr double kTimeEpsilon = 1e-9;
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kSoundVolumeKey = "SoundVolume";

// Volumes are kept as whole percents.
std::int32_t ToPercent(float volume) {
    return static_cast<std::int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
}
float FromPercent(std::int32_t percent) {
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

bool ValidPlayer(int player) {
    return player == 1 || player == 2;
}
std::size_t Slot(int player) {
    return player == 2 ? 1U : 0U;
}
}  // namespace

const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::None:
            return "none";
        case GameMode::StoryMode:
            return "story";
        case GameMode::VersusMode:
            return "versus";
        case GameMode::TrainingRoom:
            return "training";
        case GameMode::NetworkGame:
            return "network";
    }
    return "none";
}

void InputController::RequestOptionSelection(int option) {
    framework_.options_.push_back({player_, option});
}

bool FrameworkScreen::IsVisible() const {
    const Framework* f = framework_ != nullptr ? framework_ : Framework::Instance();
    return f != nullptr && f->currentScreen() == this && IsActive();
}

Framework& FrameworkScreen::framework() const {
    return framework_ != nullptr ? *framework_ : *Framework::Instance();
}

Framework::Framework(Engine& engine, PlatformServices services)
    : engine_(engine),
      services_(std::move(services)),
      catalog_(std::make_unique<BehaviourCatalog>()),
      scenes_(std::make_unique<SceneLibrary>(services_.sceneDirectory.empty()
                                                 ? SceneLibrary::DefaultDirectory()
                                                 : services_.sceneDirectory,
                                             *catalog_, this)),
      screenRegistry_(std::make_unique<ScreenRegistry>(*this)),
      controllers_{{*this, 1}, {*this, 2}} {
    g_instance = this;
    delayed_.reserve(64);
    options_.reserve(8);
    engine_.AddFrameHook(this);
    engine_.SetSceneLoadedCallback([this](const std::string& name) { OnSceneLoaded(name); });
    random_.seed(seed_);
    if (PreferenceStore* prefs = services_.preferences) {
        if (prefs->HasKey(kMusicVolumeKey))
            ApplyMusicVolume(FromPercent(prefs->GetInt(kMusicVolumeKey, 100)));
        if (prefs->HasKey(kSoundVolumeKey))
            ApplySoundVolume(FromPercent(prefs->GetInt(kSoundVolumeKey, 100)));
    }
}

const char* Framework::StageName(int stage) {
    switch (stage) {
        case 2:
            return "Harbour";
        case 3:
            return "Rooftop";
        default:
            return "Dojo";
    }
}

Framework::~Framework() {
    engine_.RemoveFrameHook(this);
    engine_.SetSceneLoadedCallback({});
    if (g_instance == this) g_instance = nullptr;
}

Framework* Framework::Instance() {
    return g_instance;
}

// --- fighters ---

void Framework::SetFighters(std::vector<std::shared_ptr<FighterDefinition>> fighters) {
    fighters_ = std::move(fighters);
    storyRoster_.clear();
    for (const auto& f : fighters_) storyRoster_.push_back(f.get());
    versusRoster_ = storyRoster_;
    trainingRoster_ = storyRoster_;
    players_[0] = players_[1] = nullptr;
}

FighterDefinition* Framework::GetPlayerCharacter(int player) const {
    return ValidPlayer(player) ? players_[Slot(player)] : nullptr;
}

void Framework::SetPlayerCharacter(int player, FighterDefinition* fighter) {
    if (!ValidPlayer(player)) {
        Log::Error("SetPlayerCharacter: no player " + std::to_string(player));
        return;
    }
    players_[Slot(player)] = fighter;
}

InputController& Framework::GetInputController(int player) {
    return controllers_[ValidPlayer(player) ? Slot(player) : 0U];
}

float Framework::GetCurrentLifePoints(int player) const {
    return ValidPlayer(player) ? currentLife_[Slot(player)] : 0.0f;
}

void Framework::SetCurrentLifePoints(int player, float life) {
    if (ValidPlayer(player)) currentLife_[Slot(player)] = life;
}

// --- screens ---

void Framework::RegisterScreen(const std::string& name, SceneBuilder build) {
    engine_.RegisterScene(name, std::move(build));
}

void Framework::ShowScreen(const std::string& name, std::function<void()> next) {
    if (!engine_.HasScene(name)) {
        Log::Error("ShowScreen: no screen named \"" + name + "\"");
        return;
    }
    pendingScreens_.push_back({name, std::move(next)});
}

void Framework::OnSceneLoaded(const std::string& name) {
    loading_ = false;
    currentScreen_ = name;
    shown_ = {};
    for (GameObject* root : engine_.Roots()) {
        if (root->persistent()) continue;
        if (auto* s = root->GetBehaviourInChildren<FrameworkScreen>()) {
            shown_ = BehaviourRef<FrameworkScreen>(s->objectRef(), s);
            break;
        }
    }
    FrameworkScreen* screen = shown_.Get();
    if (screen == nullptr) return;
    if (auto* story = dynamic_cast<StoryScreen*>(screen))
        story->SetNextScreenAction(std::move(loadingNext_));
    loadingNext_ = {};
    engine_.Guard("OnShow", screen, [screen] { screen->OnShow(); });
}

// --- story mode and fights ---

void Framework::PrepareStoryMode() {
    gameMode = GameMode::StoryMode;
    if (GetPlayerCharacter(1) == nullptr && !storyRoster_.empty())
        SetPlayerCharacter(1, storyRoster_[0]);
    storyOpponents_.clear();
    for (FighterDefinition* f : storyRoster_) {
        if (storyOpponents_.size() == 3) break;
        if (f != GetPlayerCharacter(1)) storyOpponents_.push_back(f);
    }
    storyStage_ = 0;
}

void Framework::StartStoryMode() {
    PrepareStoryMode();
    ShowStoryModeOpeningScreen();
}

void Framework::ShowNextStoryFight() {
    if (storyStage_ < 0 || static_cast<std::size_t>(storyStage_) >= storyOpponents_.size()) {
        ShowMainMenuScreen();
        return;
    }
    SetPlayerCharacter(2, storyOpponents_[static_cast<std::size_t>(storyStage_)]);
    selectedStage = storyStage_ % kStageCount + 1;
    ShowScreen(screens.storyModeLoading, [this] { ShowScreen(screens.loadingBattle); });
}

void Framework::StartFight() {
    for (int player = 1; player <= 2; ++player) {
        if (GetPlayerCharacter(player) == nullptr) {
            Log::Error("StartFight: player " + std::to_string(player) + " has no fighter");
            return;
        }
    }
    ShowScreen(screens.fight);
}

void Framework::EndFight(int winner, float player1Life) {
    if (!ValidPlayer(winner)) {
        Log::Error("EndFight: the winner must be player 1 or 2, not " + std::to_string(winner));
        return;
    }
    fightRunning_ = false;
    SetCurrentLifePoints(1, std::isnan(player1Life) ? 0.0f : std::max(player1Life, 0.0f));
    OnFightFinished(winner);
}

void Framework::OnFightFinished(int winner) {
    if (gameMode != GameMode::StoryMode) {
        ShowScreen(gameMode == GameMode::None ? screens.mainMenu : screens.versusModeSelection);
        return;
    }
    if (winner != 1) {
        ShowScreen(screens.gameOver);
        return;
    }
    ShowScreen(screens.victory, [this] {
        ++storyStage_;
        if (static_cast<std::size_t>(storyStage_) < storyOpponents_.size()) {
            ShowNextStoryFight();
        } else {
            ShowScreen(screens.congratulations, [this] {
                gameMode = GameMode::None;
                ShowMainMenuScreen();
            });
        }
    });
}

void Framework::RetryStoryFight() {
    ShowNextStoryFight();
}

// --- the running fight ---

bool Framework::BeginFight() {
    FighterDefinition* p1 = GetPlayerCharacter(1);
    FighterDefinition* p2 = GetPlayerCharacter(2);
    if (p1 == nullptr || p2 == nullptr) {
        Log::Error("BeginFight: both players need a fighter");
        fight_.reset();
        fightRunning_ = false;
        return false;
    }
    fight_ = std::make_unique<Fight>(*p1, *p2, static_cast<std::uint32_t>(random_()), fightRules);
    fightRunning_ = true;
    SyncFight();
    return true;
}

void Framework::AdvanceFight(double seconds) {
    if (!fightRunning()) return;
    fight_->Advance(seconds);
    SyncFight();
}

bool Framework::Act(FightAction action) {
    if (!fightRunning()) return false;
    const bool taken = fight_->Act(kLocalPlayer, action);
    SyncFight();
    return taken;
}

void Framework::AbandonFight() {
    if (fightRunning_) fight_.reset();
    fightRunning_ = false;
}

void Framework::SyncFight() {
    SetCurrentLifePoints(1, fight_->life(1));
    SetCurrentLifePoints(2, fight_->life(2));
    if (fight_->over()) {
        fightRunning_ = false;
        OnFightFinished(fight_->winner());
    }
}

// --- delayed actions ---

void Framework::DelayLocalAction(std::function<void()> action, double seconds, ObjectRef guard) {
    const bool guarded = guard != ObjectRef{};
    delayed_.push_back(
        {engine_.time().time() + std::max(seconds, 0.0), std::move(action), guard, guarded});
}

void Framework::DelaySynchronizedAction(std::function<void()> action, double seconds,
                                        ObjectRef guard) {
    DelayLocalAction(std::move(action), seconds, guard);
}

// --- audio ---

void Framework::PlayMusic(const std::string& clip) {
    if (services_.audio != nullptr && !clip.empty()) services_.audio->PlayMusic(clip, true);
}
void Framework::PlaySound(const std::string& clip) {
    if (services_.audio != nullptr && !clip.empty()) services_.audio->PlaySound(clip);
}
void Framework::StopAllSounds() {
    if (services_.audio != nullptr) services_.audio->StopAllSounds();
}
void Framework::SetMusicVolume(float v) {
    ApplyMusicVolume(v);
    StoreVolume(kMusicVolumeKey, musicVolume_);
}
void Framework::SetSoundVolume(float v) {
    ApplySoundVolume(v);
    StoreVolume(kSoundVolumeKey, soundVolume_);
}
void Framework::ApplyMusicVolume(float v) {
    musicVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (services_.audio != nullptr) services_.audio->SetMusicVolume(musicVolume_);
}
void Framework::ApplySoundVolume(float v) {
    soundVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (services_.audio != nullptr) services_.audio->SetSoundVolume(soundVolume_);
}
void Framework::StoreVolume(const char* key, float volume) {
    PreferenceStore* prefs = services_.preferences;
    if (prefs == nullptr) return;
    const std::int32_t percent = ToPercent(volume);
    if (prefs->HasKey(key) && prefs->GetInt(key, -1) == percent) return;
    try {
        prefs->SetInt(key, percent);
    } catch (const IoError& e) {
        // The volume is in effect all the same; only keeping it for the next run failed.
        Log::Error(std::string("Could not keep the volume setting ") + key + ": " + e.what());
    }
}

// --- the frame ---

void Framework::OnFrame() {
    // Delayed actions that are due, in the order they were scheduled. Actions scheduled by
    // these wait for a later frame.
    if (!delayed_.empty()) {
        const double now = engine_.time().time();
        const std::size_t n = delayed_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!delayed_[i].action || now + kTimeEpsilon < delayed_[i].at) continue;
            const auto action = std::move(delayed_[i].action);
            delayed_[i].action = nullptr;
            if (delayed_[i].guarded && !delayed_[i].guard.Alive()) continue;
            engine_.Guard("delayed action", nullptr, action);
        }
        std::erase_if(delayed_, [](const Delayed& d) { return !d.action; });
    }

    if (!options_.empty()) {
        FrameworkScreen* screen = shown_.Get();
        for (std::size_t i = 0; i < options_.size(); ++i) {
            const PendingOption o = options_[i];
            if (screen != nullptr && shown_.Get() != nullptr) {
                engine_.Guard("OnOptionSelected", screen,
                              [&] { screen->OnOptionSelected(o.player, o.option); });
            }
        }
        options_.clear();
    }

    if (FrameworkScreen* screen = shown_.Get(); screen != nullptr && screen->IsActive()) {
        engine_.Guard("DoFixedUpdate", screen, [screen] { screen->DoFixedUpdate(); });
    }

    if (!loading_ && !pendingScreens_.empty()) {
        PendingScreen next = std::move(pendingScreens_.front());
        pendingScreens_.pop_front();
        if (FrameworkScreen* old = shown_.Get())
            engine_.Guard("OnHide", old, [old] { old->OnHide(); });
        loading_ = true;
        loadingNext_ = std::move(next.next);
        engine_.LoadScene(next.name);
    }
}

}  // namespace fd
