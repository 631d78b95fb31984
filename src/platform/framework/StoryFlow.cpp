#include "platform/framework/StoryFlow.h"

#include "platform/framework/Framework.h"

namespace fd {

void StoryFlow::Prepare() {
    Framework& f = framework_;
    f.gameMode = GameMode::StoryMode;
    const auto roster = f.GetStoryModeRoster();
    if (f.GetPlayerCharacter(1) == nullptr && !roster.empty()) f.SetPlayerCharacter(1, roster[0]);
    opponents_.clear();
    for (FighterDefinition* fighter : roster) {
        if (opponents_.size() == 3) break;
        if (fighter != f.GetPlayerCharacter(1)) opponents_.push_back(fighter);
    }
    stage_ = 0;
}

void StoryFlow::Start() {
    Prepare();
    framework_.ShowStoryModeOpeningScreen();
}

void StoryFlow::ShowNextFight() {
    Framework& f = framework_;
    if (stage_ < 0 || static_cast<std::size_t>(stage_) >= opponents_.size()) {
        f.ShowMainMenuScreen();
        return;
    }
    f.SetPlayerCharacter(2, opponents_[static_cast<std::size_t>(stage_)]);
    f.selectedStage = stage_ % Framework::kStageCount + 1;
    f.ShowScreen(f.screens.storyModeLoading, [&f] { f.ShowScreen(f.screens.loadingBattle); });
}

void StoryFlow::LeaveFight() {
    Framework& f = framework_;
    // Training picks its fighter on the card collection, versus play on the selection.
    f.ShowScreen(f.gameMode == GameMode::None           ? f.screens.mainMenu
                 : f.gameMode == GameMode::TrainingRoom ? f.screens.characterSelection
                                                        : f.screens.versusModeSelection);
}

void StoryFlow::FightFinished(int winner) {
    Framework& f = framework_;
    if (f.gameMode != GameMode::StoryMode) {
        FrameworkScreen* shown = f.currentScreen();
        if (shown == nullptr || !shown->ShowFightResult(winner)) LeaveFight();
        return;
    }
    if (winner != 1) {
        f.ShowScreen(f.screens.gameOver);
        return;
    }
    f.ShowScreen(f.screens.victory, [this, &f] {
        ++stage_;
        if (static_cast<std::size_t>(stage_) < opponents_.size()) {
            ShowNextFight();
        } else {
            f.ShowScreen(f.screens.congratulations, [&f] {
                f.gameMode = GameMode::None;
                f.ShowMainMenuScreen();
            });
        }
    });
}

}  // namespace fd
