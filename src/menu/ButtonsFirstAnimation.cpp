/*
 * Finds the animator on its own object and sets its entrance bool at each enable.
 */
#include "menu/ButtonsFirstAnimation.h"

#include "platform/engine/GameObject.h"

namespace fd {

void ButtonsFirstAnimation::Awake() {
    Anim = gameObject().GetBehaviour<Animator>();
}

void ButtonsFirstAnimation::OnEnable() {
    if (Anim != nullptr) Anim->SetBool(kParameter, true);
}

}  // namespace fd
