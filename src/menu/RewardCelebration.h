// The daily reward's moment: when a day's energy is claimed, a burst of sparkles goes off
// on the pressed day, bolts of energy fly from it to the menu's energy figure, "+3 energy"
// rises and fades, and the figure counts up as the bolts arrive (its CountUp, if it has
// one). Just over a second, drawn in the GUI pass.
//
// Drawing only: the wallet, the saves and every object are as the claim left them from the
// first frame on; this makes no object and changes none.
//
//   {"type": "RewardCelebration", "energy": "energy"}
#pragma once

#include <cstdint>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/TimedEffect.h"
#include "platform/engine/Ui.h"
#include "platform/render/Geometry.h"

namespace fd {

class RewardCelebration : public TimedEffect {
  public:
    static constexpr float kSeconds = 1.1f;
    // When the last bolt reaches the figure (it counts up from then on).
    static constexpr float kArrival = 0.6f;
    static constexpr int kBolts = 3;

    // The figure the bolts fly to and that counts up.
    BehaviourRef<Label> energy;

    // A claim of `amount` energy (the wallet went from `before` to `after`) made on the day
    // button whose middle is at `from` (canvas pixels, y down).
    void Play(std::int32_t amount, std::int32_t before, std::int32_t after, Vec2 from);
    // Where bolt `i` is `t` seconds in, on its arc from `from` to `to`; `shown` is false
    // before it sets off and after it arrived.
    static Vec2 BoltAt(int i, float t, Vec2 from, Vec2 to, bool& shown);

    void OnGUI(Gui& gui) override;

  protected:
    float seconds() const override { return kSeconds; }

  private:
    Vec2 from_;
    Vec2 to_;
    // "+3 energy", kept from Play on so that drawing makes no text.
    char words_[32] = {};
};

}  // namespace fd
