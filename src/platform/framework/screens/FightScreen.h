// The fight: both fighters' names and life bars, the round clock, the two fighters' figures,
// a line telling the last blow, and the player's buttons (attack, special, block). The fight
// itself is the framework's (Framework::BeginFight when shown, AdvanceFight every tick with
// the frame's game time, AbandonFight when taken down); the screen only shows it and hands
// it the taps. Once shown it allocates nothing per frame.
#pragma once

#include <cstdint>

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Button;
class Engine;
class Framework;
class Image;
class Label;
class Slider;

class FightScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);

    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate() override;
    void OnAttack();
    void OnSpecial();
    void OnBlock();

  private:
    void Refresh();
    Image* background_ = nullptr;
    Label* names_[2] = {nullptr, nullptr};
    Slider* lives_[2] = {nullptr, nullptr};
    Image* figures_[2] = {nullptr, nullptr};
    Label* clock_ = nullptr;
    Label* message_ = nullptr;
    Button* special_ = nullptr;
    int shownSeconds_ = -1;
    std::uint32_t shownBlow_ = 0;
    bool shownEnd_ = false;
};

}  // namespace fd
