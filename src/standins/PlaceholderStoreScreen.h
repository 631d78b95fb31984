// Stands in for the game's store until the game registers its own under the same name.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class PlaceholderStoreScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);
    void GoToMainMenu();
};

}  // namespace fd
