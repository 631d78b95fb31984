// Makes a figure that just changed catch the eye: Play() swells the object (and its label's
// text) and tints the label gold, then eases both back over `duration` seconds. Put it on a
// label or slider object that a reward changes; the screen plays it when it pays.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/Geometry.h"

namespace fd {

class RewardFlash : public Behaviour {
  public:
    float duration = 0.9f;
    // How much larger the object is at the peak.
    float swell = 0.35f;
    Color tint{1.0f, 0.84f, 0.25f, 1.0f};

    void Play();
    bool playing() const { return playing_; }
    void Update() override;
    void OnDisable() override;

  private:
    void Apply(float strength);
    bool playing_ = false;
    float elapsed_ = 0.0f;
    Vec3 baseScale_{1.0f, 1.0f, 1.0f};
    Color baseColor_;
};

}  // namespace fd
