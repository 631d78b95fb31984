// The network game: network play is not available in this game, so the screen says so and
// leads back. It opens no connection.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;

class NetworkGameScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);
    // Back to the fight-mode choice.
    void OnBack();
};

}  // namespace fd
