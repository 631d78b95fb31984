/*
 * Walks the tree below each referenced object once, at start, and flags the widgets it finds.
 * References that yield no object are passed over, and widgets added later stay unflagged.
 */
#include "widgets/DrawOverGui.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

namespace fd {

namespace {

void MarkOverGui(GameObject& o) {
    for (const auto& b : o.behaviours()) {
        if (auto* w = dynamic_cast<UiWidget*>(b.get())) w->overGui = true;
    }
    for (GameObject* c : o.children()) MarkOverGui(*c);
}

}  // namespace

void DrawOverGui::Start() {
    for (const ObjectRef& ref : objects) {
        if (GameObject* o = ref.Get()) MarkOverGui(*o);
    }
}

}  // namespace fd
