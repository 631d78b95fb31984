// Writes a referenced label's text; a reference to a label that is gone (or was never set)
// changes nothing.
#pragma once

#include <string>
#include <utility>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Ui.h"

namespace fd {

inline void SetText(const BehaviourRef<Label>& label, std::string text) {
    if (Label* l = label.Get()) l->text = std::move(text);
}

}  // namespace fd
