// How a selection screen leaves (the card collection, the versus selection): from the moment
// it starts to leave it is `closing`, and its buttons and selections do nothing more. The
// change follows at once, or later as a synchronized delayed action that the screen's object
// guards: a screen taken down before the change is due changes nothing.
#pragma once

#include <functional>

#include "platform/engine/ObjectRef.h"
#include "platform/framework/ScreenFlow.h"

namespace fd {

class Framework;

// Sets `closing` and shows the screen of `role`.
void LeaveFor(Framework& framework, bool& closing, ScreenRole role);
// Sets `closing`; `change` runs `seconds` later while `owner` lives.
void LeaveAfter(Framework& framework, bool& closing, double seconds, ObjectRef owner,
                std::function<void()> change);

}  // namespace fd
