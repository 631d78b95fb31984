// Shown while a fight is prepared: both fighters' names, the card containers
// `player1Cards` / `player2Cards` for the game's card loaders, and the stage. The screen
// starts the fight by itself after `delayBeforeFight` seconds (a routine of the screen, so
// it dies with it), or at once on OnContinue.
//
// Shown operation, in this order: the base step, the game's card loaders
// (a PlayerCardLoader on the root), then the rest of the set-up.
#pragma once

#include "platform/engine/Routine.h"
#include "platform/framework/screens/PlayerCardsScreen.h"

namespace fd {

class BehaviourCatalog;

class LoadingBattleScreen : public PlayerCardsScreen {
  public:
    using PlayerCardsScreen::PlayerCardsScreen;

    static void Register(BehaviourCatalog& catalog);

    double delayBeforeFight = 2.0;

    void OnShow() override;
    void OnContinue();

  private:
    Routine StartAfterDelay();
    bool closing_ = false;
};

}  // namespace fd
