// What the two story screens that pay a reward share (the victory screen and the story
// completion screen): the wallet labels, player 1's card gallery, level label and
// experience bar, the music and sound played shortly after the screen is shown, and the
// three buttons: OnNext continues the story at once, GoToStore and GoToMainMenu change
// screen `delayBeforeLoadingNextScreen` seconds after the press (each press schedules one
// change).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "match/FighterCards.h"
#include "platform/engine/ObjectRef.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {

struct FighterDefinition;
class GameManager;
class Label;
class Slider;

class StoryRewardScreen : public StoryScreen {
  public:
    static constexpr double kWaitBeforeReward = 1.0;

    explicit StoryRewardScreen(Framework& framework) : StoryScreen(framework) {}

    // Scene settings. Clip names; empty plays nothing.
    std::string sound;
    std::string music;
    float delayBeforePlayingMusic = 0.1f;
    float delayBeforeLoadingNextScreen = 3.0f;
    CardGallery player1Cards;
    BehaviourRef<Slider> xpSlider;
    BehaviourRef<Label> level;
    BehaviourRef<Label> coin;
    BehaviourRef<Label> energy;
    // Shown when the reward is paid, saying what it gave.
    BehaviourRef<Label> rewardText;

    void OnNext();
    void GoToStore();
    void GoToMainMenu();

  protected:
    // The running game manager; throws std::logic_error naming the screen when there is none.
    GameManager& Manager() const;
    // Re-reads the wallet file and shows gold and energy.
    void ReloadWallet();
    void ShowWallet();
    // Schedules `music` and `sound`, `delayBeforePlayingMusic` seconds ahead.
    void ScheduleClips();
    void ShowExperience(const FighterDefinition& fighter);
    // Shows the reward line and makes the changed figures (null entries skipped) flash.
    void AnnounceReward(const std::string& text, std::initializer_list<const Behaviour*> changed);
    // Counts the wallet labels up on screen from the figures the wallet held before the
    // reward to the ones they show now (labels without a CountUp show theirs at once).
    void CountWalletUp(std::int32_t goldBefore, std::int32_t energyBefore);
};

}  // namespace fd
