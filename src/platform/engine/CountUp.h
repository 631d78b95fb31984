// Makes a figure that a reward just changed run up to its new value on screen. On a label,
// Play counts the drawn number from the old figure to the new one; on a slider, PlayBar
// moves the drawn bar from the old value to the new one, filling it up and starting again
// from empty once for each lap (a level-up on an experience bar). Quickly at first, easing
// into the final figure over `duration` seconds.
//
// Drawing only: the label's text and the slider's value hold the new figure from the moment
// they are set, so the game, `dump` and scripts read it at once; the widget only draws the
// figures on the way (Label::DrawInstead, Slider::DrawInstead). Hidden, the object shows its
// own figure again.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace fd {

class CountUp : public Behaviour {
  public:
    float duration = 0.8f;

    // `delay` seconds of the old figure first (a reward still on its way to the figure).
    void Play(std::int32_t from, std::int32_t to, float delay = 0.0f);
    void PlayBar(float from, float to, int laps = 0);
    bool playing() const { return playing_; }

    // How far a count is at `t` (0 .. 1 of its duration): eased out, 0 at the start, 1 at
    // the end.
    static float Progress(float t);
    // The figure drawn at progress p of a count from `from` to `to`: it never reaches `to`
    // before p is 1. Worked out in 64 bits, so any two int32 figures are fine.
    static std::int64_t FigureAt(std::int32_t from, std::int32_t to, float p);

    void Update() override;
    void OnDisable() override { Stop(); }

  private:
    void Show(float p);
    void Stop();
    bool playing_ = false;
    bool bar_ = false;
    float elapsed_ = 0.0f;
    std::int32_t from_ = 0;
    std::int32_t to_ = 0;
    float barFrom_ = 0.0f;
    // How far the bar travels: laps plus the difference of the two values.
    float barTravel_ = 0.0f;
};

}  // namespace fd
