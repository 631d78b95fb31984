// Two boxes above and below a horizontal band around the origin of a swipe control's GUI
// space, drawn under the swipe control's transform so they follow a moved or rotated page
// strip. With an opaque style they hide whatever lies outside the band; with a clear fill and
// a border colour they draw two rules that frame it. Sideways each box reaches one screen
// width beyond the origin.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Gui.h"
#include "platform/engine/ObjectRef.h"
#include "widgets/SwipeControl.h"

namespace fd {

class ExampleGUIBorders : public Behaviour {
  public:
    bool displayBorders = true;
    GuiStyle borderStyle;
    // GUI units from the origin up to the top box's lower edge, and down to the bottom box's
    // upper edge.
    float borderOffsetTop = 100.0f;
    float borderOffsetBottom = 100.0f;
    BehaviourRef<SwipeControl> swipeCtrl;

    void Awake() override;
    void OnGUI(Gui& gui) override;

    // The two boxes for a screen of width w and height h (GUI units).
    Rect TopBox(float w, float h) const { return {-w, -h, 2.0f * w, h - borderOffsetTop}; }
    Rect BottomBox(float w, float h) const { return {-w, borderOffsetBottom, 2.0f * w, h}; }

  private:
    bool warned_ = false;
};

}  // namespace fd
