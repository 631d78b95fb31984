// After a lost story fight: retry the same opponent, or leave for the main menu.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;
class Label;

class GameOverScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);
    void OnShow() override;
    void OnRetry();
    void GoToMainMenu();

    BehaviourRef<Label> gameOverMessage;
};

}  // namespace fd
