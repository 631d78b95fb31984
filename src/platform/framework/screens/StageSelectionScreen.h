// Stage selection before a fight: both fighters' names and portraits, the card containers
// `player1Cards` / `player2Cards` that the game's card loaders fill, the shown stage, and
// one button per stage, which chooses it and goes to the loading-battle screen.
//
// Shown operation, in this order: the base step, the fighters' names and portraits, the
// game's card loaders (a PlayerCardLoader on the root), then the stage display.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;
class GameObject;
class Image;
class Label;

class StageSelectionScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);

    void OnShow() override;
    // Chooses stage n (1 .. Framework::kStageCount) and shows the loading-battle screen.
    void SelectStage(int stage);
    // Back to where the fighters were chosen.
    void OnBack();

  private:
    Label* names_[2] = {nullptr, nullptr};
    Image* portraits_[2] = {nullptr, nullptr};
    GameObject* cards_[2] = {nullptr, nullptr};
    Label* stage_ = nullptr;
};

}  // namespace fd
