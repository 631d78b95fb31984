// Starts its object's entrance animation each time the object is shown: sets the animator's
// bool "StartFirstAnimation", which the animator turns into its effect (a fade-in on the
// main menu's buttons).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ui.h"

namespace fd {

class ButtonsFirstAnimation : public Behaviour {
  public:
    static constexpr const char* kParameter = "StartFirstAnimation";

    // The animator on the same object, found at creation (none: nothing to start).
    Animator* Anim = nullptr;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace fd
