// After a lost story fight: retry the same opponent, or leave for the main menu.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;
class Label;

class GameOverScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);
    void OnShow() override;
    void OnRetry();
    void GoToMainMenu();

  private:
    Label* message_ = nullptr;
};

}  // namespace fd
