// Stage selection before a fight: both fighters' names and portraits, the card containers
// `player1Cards` / `player2Cards` that the game's card loaders fill, the shown stage, and
// one button per stage (`Stage1`, `Stage2`, ..., labelled with the stages' names when shown),
// which chooses it and goes to the loading-battle screen.
//
// Shown operation, in this order: the base step, the fighters' names and portraits, the
// game's card loaders (a PlayerCardLoader on the root), then the stage display.
#pragma once

#include "platform/framework/screens/PlayerCardsScreen.h"

namespace fd {

class BehaviourCatalog;
class Image;

class StageSelectionScreen : public PlayerCardsScreen {
  public:
    using PlayerCardsScreen::PlayerCardsScreen;

    static void Register(BehaviourCatalog& catalog);

    void OnShow() override;
    // Chooses stage n (1 .. the number of stages) and shows the loading-battle screen.
    void SelectStage(int stage);
    // Back to where the fighters were chosen.
    void OnBack();

  private:
    void ShowStageButtons();
    BehaviourRef<Image> portraits_[2];
};

}  // namespace fd
