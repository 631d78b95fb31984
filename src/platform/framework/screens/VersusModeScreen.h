// The fight-mode choice: a fight against the computer, the training room, or the network
// game. Each sets the game mode. A fight against the computer goes to the versus-mode
// selection screen; the training room to the card collection screen, where the player picks
// a fighter to train against the first fighter of the training-room roster.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;

class VersusModeScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);
    void OnVersusCPU();
    void OnTraining();
    void OnNetworkGame();
    void OnBack();
};

}  // namespace fd
