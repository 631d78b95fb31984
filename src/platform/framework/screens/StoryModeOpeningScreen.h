// The story intro: a few lines of story, player 1's fighter and the opponents ahead.
// Showing it prepares the story (StoryFlow::Prepare), so however the opening was
// reached the story has its opponents; OnContinue goes to the story's next fight (the first,
// or the one after the last win when the story was left between fights: `storyProgress`
// says which).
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
    // "Fight 2 of 3": where the story goes on.
    BehaviourRef<Label> progress_;
};

}  // namespace fd
