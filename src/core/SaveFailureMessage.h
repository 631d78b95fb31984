// Tells the player, over whatever screen is shown, that progress could not be saved and why.
//
// It sits beside the game manager on the opening scene's object (data/scenes/Opening.json),
// so it lasts the whole run. When a save fails it fills `reason` and `outcome` from the
// manager (GameManager::saveFailure) and shows `panel`, whose widgets it draws above every
// screen and which keeps taps off the screen below until its button (OnCloseMessage) closes it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Ui.h"

namespace fd {

class SaveFailureMessage : public Behaviour {
  public:
    ObjectRef panel;
    BehaviourRef<Label> reason;
    BehaviourRef<Label> outcome;

    void Start() override;
    void Update() override;
    void OnCloseMessage();

  private:
    int shownFailures_ = 0;
};

}  // namespace fd
