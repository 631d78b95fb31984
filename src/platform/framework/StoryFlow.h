// Story mode and what follows a fight. The story runs with player 1's fighter: the opening,
// then for each opponent the story loading screen, loading battle, fight and (on a win) the
// victory screen; after the last win the congratulations screen. A loss shows the game-over
// screen. Outside story mode a finished fight shows its result on the fight screen, whose
// back button then leads back to the versus selection (or the main menu with no game mode). Part of
// the Framework (Framework::story()).
#pragma once

#include <vector>

namespace fd {

class Framework;
struct FighterDefinition;

class StoryFlow {
  public:
    explicit StoryFlow(Framework& framework) : framework_(framework) {}

    // Story mode, its opponents (the first three of the story roster that are not player 1's
    // fighter) and the first stage, without changing screen. A story under way with the same
    // fighter is kept: it goes on at its next opponent.
    void Prepare();
    // Prepare(), then the story opening.
    void Start();
    // The loading screen of the current story fight; the main menu once there is none.
    void ShowNextFight();
    // Retry after a lost story fight: the same opponent again.
    void Retry() { ShowNextFight(); }
    // Continues the flow of the game mode after a fight `winner` won.
    void FightFinished(int winner);
    // Where a fight outside story mode leads back to.
    void LeaveFight();

    const std::vector<FighterDefinition*>& opponents() const { return opponents_; }
    // The opponent the story is at (0 for the first); a win moves it on at once, the last
    // one back to 0.
    int stage() const { return stage_; }
    // The stage (Stages' number) the current story fight is fought on.
    int fightStage() const;
    // Won at least one fight and not yet finished.
    bool underWay() const;

  private:
    Framework& framework_;
    std::vector<FighterDefinition*> opponents_;
    // The fighter the story is played with.
    FighterDefinition* fighter_ = nullptr;
    int stage_ = 0;
};

}  // namespace fd
