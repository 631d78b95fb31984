// A plain versus-mode selection screen for the framework's tests. OnFight makes the first
// fighter of the versus roster player 1's and the second player 2's (the first again when
// there is only one) and shows the stage selection at once.
#pragma once

#include <string>

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class PlaceholderVersusSelectionScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;
    static void Build(Framework& framework, Engine& engine, const std::string& name);
    void OnFight();
    // Back to the fight-mode choice.
    void OnBack();
};

}  // namespace fd
