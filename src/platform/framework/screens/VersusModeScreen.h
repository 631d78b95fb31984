// The fight-mode choice: a fight against the computer, the training room, or the network
// game. The first two set the game mode and go to the versus-mode selection screen.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;

class VersusModeScreen : public FrameworkScreen {
  public:
    static void Register(BehaviourCatalog& catalog);
    void OnVersusCPU();
    void OnTraining();
    void OnNetworkGame();
    void OnBack();
};

}  // namespace fd
