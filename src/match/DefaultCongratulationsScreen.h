// The screen at the end of story mode. When shown it re-reads the wallet and shows it,
// plays its music and sound shortly after, and shows player 1's fighter's card with the
// level and experience bar of its story-roster entry; one second later it adds 5 energy to
// the wallet and saves it. Taken down within that second, it pays nothing.
#pragma once

#include <cstdint>

#include "match/StoryRewardScreen.h"
#include "platform/engine/Routine.h"

namespace fd {

class DefaultCongratulationsScreen : public StoryRewardScreen {
  public:
    static constexpr std::int32_t kEnergyReward = 5;

    using StoryRewardScreen::StoryRewardScreen;

    void OnShow() override;
    // Shows the fighter's card (the others hidden).
    void LoadPlayer1Card(const FighterDefinition& info);

  private:
    Routine AddEnergy();
};

}  // namespace fd
