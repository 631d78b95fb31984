/*
 * Builds the framework's parts, ties them to the engine and starts fights under the rules of the
 * current mode. The constructor joins the parts through callbacks: the engine's frame drives
 * delayed actions and screens, a tap plays a sound, and a finished fight goes to the story flow.
 * These callbacks hold a pointer to this object, so the destructor takes back the engine's.
 */
#include "platform/framework/Framework.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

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
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new mode is left out.
    return "none";
}

void InputController::RequestOptionSelection(int option) {
    framework_.screenFlow().RequestOption(player_, option);
}

// Members are initialised in the header's order: services_ is filled before scenes_ and audio_
// read it, and the catalog exists before the scene library refers to it.
Framework::Framework(Engine& engine, PlatformServices services)
    : engine_(engine),
      services_(std::move(services)),
      catalog_(std::make_unique<BehaviourCatalog>()),
      scenes_(std::make_unique<SceneLibrary>(services_.sceneDirectory, *catalog_, this)),
      screenRegistry_(std::make_unique<ScreenRegistry>(*this)),
      screenFlow_(engine),
      delayed_(engine),
      audio_(services_.audio, services_.preferences),
      fights_(rosters_, random_),
      story_(*this),
      controllers_{{*this, 1}, {*this, 2}} {
    catalog_->UseTextures(services_.textures);
    engine_.AddFrameHook(this);
    random_.seed(seed_);
    fights_.SetFinishedCallback([this](int winner) { story_.FightFinished(winner); });
    engine_.SetTapHook([this] { audio_.PlaySound("tap"); });
}

Framework::~Framework() {
    // The engine outlives this object, so both hooks go first, while the parts they use still
    // exist.
    engine_.RemoveFrameHook(this);
    engine_.SetTapHook({});
}

InputController& Framework::GetInputController(int player) {
    return controllers_[player == 2 ? 1U : 0U];
}

void Framework::StartFight() {
    for (int player = 1; player <= 2; ++player) {
        if (rosters_.GetPlayerCharacter(player) == nullptr) {
            Log::Error("StartFight: player " + std::to_string(player) + " has no fighter");
            return;
        }
    }
    screenFlow_.Show(ScreenRole::Fight);
}

FightRules Framework::RulesForMode() const {
    // Works on a copy, so a mode's changes never reach the rules kept in the session.
    FightRules r = fights_.rules;
    if (gameMode == GameMode::TrainingRoom) {
        r.timed = false;
        r.computerAttacks = false;
    } else if (gameMode == GameMode::StoryMode) {
        // Stages 0, 1 and 2 give that difficulty; stage 5 still gives 2.
        r.difficulty = std::clamp(story_.stage(), 0, 2);
    }
    return r;
}

void Framework::OnFrame() {
    delayed_.RunDue();
    screenFlow_.OnFrame();
}

}  // namespace fd
