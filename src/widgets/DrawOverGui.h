// Keeps some widgets on top of what the behaviours draw in OnGUI: at start, every widget on
// the named objects and below them is marked `overGui`. The credits screen uses it for its
// title and back button, which lie where the opaque border boxes cover the pages scrolling
// in and out.
//
//   {"type": "DrawOverGui", "objects": ["Title", "OnBack"]}
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace fd {

class DrawOverGui : public Behaviour {
  public:
    std::vector<ObjectRef> objects;
    void Start() override;
};

}  // namespace fd
