// The credits: a title, the content area `CreditsContent` that the game's credits display
// fills, and the back button.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class CreditsScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);
    void OnBack();
};

}  // namespace fd
