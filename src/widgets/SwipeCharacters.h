// A marker: a behaviour with no settings and no hooks. Attaching it changes nothing; a
// scene may use it to tag an object.
#pragma once

#include "platform/engine/Behaviour.h"

namespace fd {

class SwipeCharacters : public Behaviour {};

}  // namespace fd
