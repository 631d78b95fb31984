/*
 * Draws two boxes in the GUI space of a swipe control, found on the same object if none was set.
 * Without one it warns once and draws nothing.
 */
#include "widgets/ExampleGUIBorders.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "widgets/ScreenSize.h"

namespace fd {

void ExampleGUIBorders::Awake() {
    if (!swipeCtrl) swipeCtrl = SwipeControl::On(gameObject());
}

void ExampleGUIBorders::OnGUI(Gui& gui) {
    if (!displayBorders) return;
    const SwipeControl* swipe = swipeCtrl.Get();
    if (swipe == nullptr) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("ExampleGUIBorders on " + gameObject().Path() +
                         ": no SwipeControl to draw under; no borders are drawn");
        }
        return;
    }
    // Read on every pass, because the swipe control's owner may change the transform between
    // passes.
    gui.matrix = swipe->matrix;
    const auto w = static_cast<float>(ScreenPixelWidth());
    const auto h = static_cast<float>(ScreenPixelHeight());
    // With h 1920 and both offsets 100, the boxes cover y -1920 to -100 and 100 to 2020.
    gui.Box(TopBox(w, h), "", borderStyle);
    gui.Box(BottomBox(w, h), "", borderStyle);
}

}  // namespace fd
