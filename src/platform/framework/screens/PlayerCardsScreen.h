// The part the two screens before a fight share (stage selection, loading battle): both
// fighters' names, their card areas `player1Cards` / `player2Cards`, which the game's card
// loader fills (a PlayerCardLoader on the root; without one they stay empty), and
// the stage shown. Registered as "PlayerCardsScreen", the base of both screens' types.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;
class Label;

class PlayerCardsScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);

  protected:
    // Each player's fighter's name, or nothing for a player without one.
    void ShowNames();
    void ShowCards();
    void ShowStage(int stage);

  private:
    BehaviourRef<Label> names_[2];
    ObjectRef cards_[2];
    BehaviourRef<Label> stage_;
};

}  // namespace fd
