// The portrait of player 1's or player 2's fighter (`player`), whoever that is each time the
// object is shown: for screens that name the fighters of the coming or the last fight without a
// card of their own (the story's loading screen, game over). Nobody chosen: an empty backdrop.
#pragma once

#include "platform/framework/screens/FighterPortrait.h"

namespace fd {

class Framework;

class PlayerPortrait : public FighterPortrait {
  public:
    static void Register(BehaviourCatalog& catalog);
    explicit PlayerPortrait(Framework& framework) : framework_(framework) {}

    int player = 1;

    void OnEnable() override;

  private:
    Framework& framework_;
};

}  // namespace fd
