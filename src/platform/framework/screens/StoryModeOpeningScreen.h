// The story intro: a few lines of story, player 1's fighter and the opponents ahead, over the
// stage of the coming fight. Showing it prepares the story (StoryFlow::Prepare), so however the
// opening was reached the story has its opponents; OnContinue goes to the story's next fight
// (the first, or the one after the last win when the story was left between fights:
// `storyProgress` says which).
//
// Drawn, besides the texts: `storyStage` (a StageBackdrop) shows the coming fight's stage,
// `storyPortrait` player 1's fighter, and `rival1` .. `rival3` (frames, each with a
// FighterPortrait inside) the opponents in order: the next one's frame in gold, the beaten ones
// faded, and a frame with no opponent left hidden.
#pragma once

#include <array>

#include "platform/framework/FrameworkScreen.h"
#include "platform/render/Geometry.h"

namespace fd {

class BehaviourCatalog;
class FighterPortrait;
class Image;
class Label;
class StageBackdrop;

class StoryModeOpeningScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);

    // How the rivals' frames are drawn: the next opponent's, the others', and how much of a
    // beaten one's portrait shows.
    static constexpr Color kNextRim{1.0f, 0.82f, 0.3f, 1.0f};
    static constexpr Color kRim{1.0f, 1.0f, 1.0f, 0.85f};
    static constexpr float kBeatenAlpha = 0.35f;

    void OnShow() override;
    void OnContinue();
    // Back to the card collection screen, to pick another fighter.
    void OnBack();

  private:
    BehaviourRef<Label> fighter_;
    BehaviourRef<Label> opponents_;
    // "Fight 2 of 3": where the story goes on.
    BehaviourRef<Label> progress_;
    BehaviourRef<StageBackdrop> stage_;
    BehaviourRef<FighterPortrait> portrait_;
    std::array<BehaviourRef<Image>, 3> rivals_;
};

}  // namespace fd
