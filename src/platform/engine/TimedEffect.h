// A drawn effect that plays for a while and then ends by itself: Begin() starts it again
// from its first moment, the engine's unscaled frame time moves it on every frame, and it
// stops after seconds() or when it is hidden. Subclasses draw from elapsed() while playing().
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace fd {

class TimedEffect : public Behaviour {
  public:
    bool playing() const { return playing_; }
    void Update() override {
        if (!playing_) return;
        elapsed_ += static_cast<float>(engine().time().unscaledDeltaTime());
        if (elapsed_ >= seconds()) playing_ = false;
    }
    void OnDisable() override { playing_ = false; }

  protected:
    void Begin() {
        elapsed_ = 0.0f;
        playing_ = true;
    }
    float elapsed() const { return elapsed_; }
    // How long the effect plays.
    virtual float seconds() const = 0;

  private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace fd
