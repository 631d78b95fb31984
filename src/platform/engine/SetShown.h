// Shows or hides a referenced scene object; a reference to an object that is gone (or was
// never set) changes nothing.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectRef.h"

namespace fd {

inline void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace fd
