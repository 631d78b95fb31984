// One of the game's fighters standing on a screen that is not a fight (the main menu's opening
// figures): the fighter named `fighter` in the story roster, drawn as the fight draws it, in
// its idle pose, facing right (`facing` 1) or left (-1), its feet on the object's bottom edge.
// A name the roster does not have is logged and drawn as a plain figure of `color`.
#pragma once

#include <string>

#include "platform/framework/screens/FighterFigure.h"

namespace fd {

class Framework;

class StandingFighter : public FighterFigure {
  public:
    static void Register(BehaviourCatalog& catalog);
    explicit StandingFighter(Framework& framework) : framework_(framework) {}

    std::string fighter;

    void Start() override;

  private:
    Framework& framework_;
};

}  // namespace fd
