// The credits (data/scenes/CreditsScreen.json): a title, the content area `CreditsContent`
// that the game's credits display fills, and the back button.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;

class CreditsScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);
    void OnBack();
};

}  // namespace fd
