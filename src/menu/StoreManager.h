// Base of the game's store screens: a framework screen that can go back to the main menu.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Framework;

class StoreManager : public FrameworkScreen {
  public:
    explicit StoreManager(Framework& framework) : FrameworkScreen(framework) {}

    // Shows the main-menu screen.
    virtual void GoToMainMenuScreen();
};

}  // namespace fd
