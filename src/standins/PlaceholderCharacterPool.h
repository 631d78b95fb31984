// Stands in for the game's card collection screen until the game registers its own under
// the same name: a plain scene (no FrameworkScreen) showing the first fighter of the story
// roster. OnSelect makes that fighter player 1's and 0.8 s later shows the story opening in
// story mode, or the stage selection in any other mode (decided at the press).
#pragma once

#include "platform/engine/Behaviour.h"

namespace fd {

class Engine;
class Framework;

class PlaceholderCharacterPool : public Behaviour {
  public:
    static constexpr double kDelayBeforeNextScreen = 0.8;
    static void Build(Framework& framework, Engine& engine);
    explicit PlaceholderCharacterPool(Framework& framework) : framework_(framework) {}

    void OnSelect();
    void OnBack();

  private:
    Framework& framework_;
    bool closing_ = false;
};

}  // namespace fd
