// The story intro: a few lines of story, player 1's fighter and the opponents ahead.
// Showing it prepares the story (StoryFlow::Prepare), so however the opening was
// reached the story has its opponents; OnContinue goes to the first fight.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;
class Label;

class StoryModeOpeningScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);

    void OnShow() override;
    void OnContinue();
    // Back to the card collection screen, to pick another fighter.
    void OnBack();

  private:
    BehaviourRef<Label> fighter_;
    BehaviourRef<Label> opponents_;
};

}  // namespace fd
