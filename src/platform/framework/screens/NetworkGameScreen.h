// The network game: network play is not available in this game, so the screen says so and
// leads back. It opens no connection.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class NetworkGameScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);
    // Back to the fight-mode choice.
    void OnBack();
};

}  // namespace fd
