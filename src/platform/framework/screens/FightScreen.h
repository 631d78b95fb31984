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
class BehaviourCatalog;
class Image;
class Label;
class Slider;

class FightScreen : public FrameworkScreen {
  public:
    static void Register(BehaviourCatalog& catalog);

    void Awake() override;
    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate() override;
    void OnAttack();
    void OnSpecial();
    void OnBlock();

  private:
    void Refresh();
    BehaviourRef<Image> background_;
    BehaviourRef<Label> names_[2];
    BehaviourRef<Slider> lives_[2];
    BehaviourRef<Image> figures_[2];
    BehaviourRef<Label> clock_;
    BehaviourRef<Label> message_;
    BehaviourRef<Button> special_;
    int shownSeconds_ = -1;
    std::uint32_t shownBlow_ = 0;
    bool shownEnd_ = false;
};

}  // namespace fd
