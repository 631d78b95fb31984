#include "platform/framework/StoryFlow.h"

#include <algorithm>

#include "platform/framework/Framework.h"

namespace fd {

void StoryFlow::Prepare() {
    Framework& f = framework_;
    f.gameMode = GameMode::StoryMode;
    const auto roster = f.rosters().GetStoryModeRoster();
    if (f.rosters().GetPlayerCharacter(1) == nullptr && !roster.empty())
        f.rosters().SetPlayerCharacter(1, roster[0]);
    FighterDefinition* player = f.rosters().GetPlayerCharacter(1);
    // A story left between fights (for the store, the main menu, or from a lost fight) goes on
    // at its next opponent with the same fighter; another fighter starts it over.
    if (underWay() && player == fighter_) return;
    fighter_ = player;
    opponents_.clear();
    for (FighterDefinition* fighter : roster) {
        if (opponents_.size() == 3) break;
        if (fighter != player) opponents_.push_back(fighter);
    }
    stage_ = 0;
}

bool StoryFlow::underWay() const {
    return stage_ > 0 && static_cast<std::size_t>(stage_) < opponents_.size();
}

void StoryFlow::Start() {
    Prepare();
    framework_.screenFlow().Show(ScreenRole::StoryModeOpening);
}

int StoryFlow::fightStage() const {
    return std::max(stage_, 0) % std::max(framework_.stages().count(), 1) + 1;
}

void StoryFlow::ShowNextFight() {
    Framework& f = framework_;
    if (stage_ < 0 || static_cast<std::size_t>(stage_) >= opponents_.size()) {
        f.screenFlow().Show(ScreenRole::MainMenu);
        return;
    }
    f.rosters().SetPlayerCharacter(2, opponents_[static_cast<std::size_t>(stage_)]);
    f.selectedStage = fightStage();
    f.screenFlow().Show(ScreenRole::StoryModeLoading,
                        [&f] { f.screenFlow().Show(ScreenRole::LoadingBattle); });
}

void StoryFlow::LeaveFight() {
    Framework& f = framework_;
    // Training picks its fighter on the card collection, versus play on the selection.
    f.screenFlow().Show(f.gameMode == GameMode::None           ? ScreenRole::MainMenu
                        : f.gameMode == GameMode::TrainingRoom ? ScreenRole::CharacterSelection
                                                               : ScreenRole::VersusModeSelection);
}

void StoryFlow::FightFinished(int winner) {
    Framework& f = framework_;
    if (f.gameMode != GameMode::StoryMode) {
        FrameworkScreen* shown = f.screenFlow().currentScreen();
        if (shown == nullptr || !shown->ShowFightResult(winner)) LeaveFight();
        return;
    }
    if (winner != 1) {
        f.screenFlow().Show(ScreenRole::GameOver);
        return;
    }
    // The win counts now: leaving from the victory screen keeps it.
    ++stage_;
    const bool last = static_cast<std::size_t>(stage_) >= opponents_.size();
    if (last) {
        stage_ = 0;
        fighter_ = nullptr;
    }
    f.screenFlow().Show(ScreenRole::Victory, [this, &f, last] {
        if (!last) {
            ShowNextFight();
        } else {
            f.screenFlow().Show(ScreenRole::Congratulations, [&f] {
                f.gameMode = GameMode::None;
                f.screenFlow().Show(ScreenRole::MainMenu);
            });
        }
    });
}

}  // namespace fd
