// The fighters' cards on the framework's stage-selection and loading-battle screens: the
// game puts this loader on each of those screens' roots with ten cards per player, and when
// the screen is shown it shows player 1's fighter's card in `player1Cards` and player 2's in
// `player2Cards` (each only if that player has a fighter; the other gallery stays as it was).
#pragma once

#include "match/FighterCards.h"
#include "platform/framework/PlayerCardLoader.h"

namespace fd {

class Framework;
struct FighterDefinition;

class FighterCardLoader : public PlayerCardLoader {
  public:
    explicit FighterCardLoader(Framework& framework) : framework_(framework) {}

    // Scene settings.
    CardGallery player1Cards;
    CardGallery player2Cards;

    void LoadPlayerCards(FrameworkScreen& screen, GameObject& player1Area,
                         GameObject& player2Area) override;
    // Both guarded loads, player 1 first.
    void LoadPlayerCards();
    void LoadPlayer1Card(const FighterDefinition& info);
    void LoadPlayer2Card(const FighterDefinition& info);

  private:
    Framework& framework_;
};

}  // namespace fd
