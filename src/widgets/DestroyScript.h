// Removes its own object, with everything on it, `destroyTime` seconds of game time after it
// starts. The delay is read once, at start.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fd {

class DestroyScript : public Behaviour {
  public:
    float destroyTime = 0.5f;
    void Start() override;
};

}  // namespace fd
