// A banner across the victory screen when the reward raises the fighter's level: a gold
// ribbon that springs open over the card, says "Level up!" over the new level, sparkles, and
// fades away after `duration` seconds. Drawing only, in the GUI pass (under a save failure's
// message): it makes no object and changes none; the screen's own labels say the same.
//
//   {"type": "LevelUpBanner", "centreY": 860}
#pragma once

#include <cstdint>

#include "platform/engine/TimedEffect.h"

namespace fd {

class LevelUpBanner : public TimedEffect {
  public:
    // Seconds the banner shows, opening and fading included.
    float duration = 2.2f;
    // Where its middle lies, in canvas pixels from the top.
    float centreY = 860.0f;

    void Play(std::int32_t newLevel);
    // How open (0 .. 1) and how opaque (0 .. 1) the banner is `t` seconds in, for a banner
    // shown `duration` seconds.
    static float Openness(float t);
    static float Opacity(float t, float duration);

    void OnGUI(Gui& gui) override;

  protected:
    float seconds() const override { return duration; }

  private:
    // "Level 7", kept from Play on so that drawing makes no text.
    char level_[24] = {};
};

}  // namespace fd
