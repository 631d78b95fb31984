// The screen after a won story fight. When shown it re-reads the wallet and shows it, plays
// its music and sound shortly after, shows player 1's fighter's card, level and experience
// bar, rates the fight with one to three stars by the life player 1 had left, and starts
// the reward: one second later 1000 gold go into the wallet (saved at once) and 100
// experience to the fighter's story-roster entry (found by name), with at most one level-up.
// A level-up makes the fighter stronger (+5 hit damage, -1 block damage, +100 life), books
// the same step in the game manager's stat offsets, saves the roster and shows the card again.
//
// The reward routine belongs to the screen: taken down within its first second, the screen
// pays nothing.
#pragma once

#include <cstdint>

#include "core/StatStep.h"
#include "match/StoryRewardScreen.h"
#include "platform/engine/Routine.h"

namespace fd {

class DefaultVictoryScreen : public StoryRewardScreen {
  public:
    static constexpr std::int32_t kGoldPerVictory = 1000;
    static constexpr float kExperiencePerVictory = 100.0f;
    // The level-up bonus of this screen: +5 hit damage, -1 block damage, +100 life, booked
    // as it is applied so that the next start gives back exactly this.
    static constexpr StatStep kLevelUpStep{
        .attack = 5, .specialAttack = 5, .toughness = 1, .life = 100};

    using StoryRewardScreen::StoryRewardScreen;

    // Scene settings.
    ObjectRef firstStar;
    ObjectRef secondStar;
    ObjectRef thirdStar;
    // Card index of player 1's fighter, also its index into the game manager's offsets.
    std::int32_t currentCharacter = 0;

    void OnShow() override;

    // Shows the fighter's card, records its card index when the name is known, and sends the
    // card "LoadData" with the fighter.
    void LoadPlayer1Card(FighterDefinition& info);
    // The level-up bonus, one stat each.
    void OnUpgradeAttack(FighterDefinition& info);
    void OnUpgradeSpecialAttack(FighterDefinition& info);
    void OnUpgradeToughness(FighterDefinition& info);
    void OnUpgradeHP(FighterDefinition& info);

    // The stars for a fighter of `lifePoints` that ended the fight with `lifeLeft`: 3 for
    // full life, 2 for at least half (integer half), else 1.
    static int StarsFor(std::int32_t lifePoints, float lifeLeft);

  private:
    Routine DisplayChanges();
    void RateFight(const FighterDefinition& fighter);
    void LevelUp(FighterDefinition& entry);
};

}  // namespace fd
