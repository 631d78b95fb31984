// The game's card loader for the two screens that show both fighters before a fight (stage
// selection and loading battle): a behaviour that the game puts on the screen's root object
// through a screen extension. When such a screen is shown it hands the loader the two
// players' card areas (`player1Cards`, `player2Cards`); without a loader it draws the
// framework's own card of each player's fighter there.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fd {

class FrameworkScreen;
class GameObject;

class PlayerCardLoader : public Behaviour {
  public:
    virtual void LoadPlayerCards(FrameworkScreen& screen, GameObject& player1Cards,
                                 GameObject& player2Cards) = 0;
};

}  // namespace fd
