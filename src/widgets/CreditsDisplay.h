// Credit pages that scroll upwards one at a time with a cross-fade. The display drives a
// SwipeControl: at creation it sizes the swipe control for its pages; on every GUI pass it
// points the swipe control's target page at the page the real-time clock gives, and draws
// the current page and its two neighbours where the swipe control's position puts them.
// A drag on the pages moves them by hand; once it ends they glide back to the clock's page.
//
// The clock cycles the target page through -1, 0 .. maxValue, maxValue + 1 (2.5 s per page,
// 1.25 s for each end), so the pages rise in one by one and the strip empties between cycles.
// The page strip is drawn under a transform made of `matrixPosition` and `matrixAngle`;
// by default its origin is the centre of the screen and the current page rests centred on it.
//
// It needs a swipe control (set, or on the same object) and at least two pages; without
// them it draws nothing and logs one warning. A page without a picture is skipped and the
// others are still drawn; the pages take their size from the second picture, or where that
// one is missing from the first picture there (logged).
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "widgets/SwipeControl.h"

namespace fd {

class CreditsDisplay : public Behaviour {
  public:
    // Pages shown per second of the clock.
    static constexpr float kPagesPerSecond = 0.4f;

    BehaviourRef<SwipeControl> swipeCtrl;
    std::vector<TexturePtr> img;
    Rect myRect;
    bool centerMatrixOnScreen = true;
    Vec3 matrixPosition;
    float matrixAngle = 0.0f;

    void Awake() override;
    void OnGUI(Gui& gui) override;

    const Quaternion& quat() const { return quat_; }
    // Where the GUI origin goes to centre it on a screen of this many pixels: half of each
    // side, rounded to a whole pixel with ties to even (1081 gives 540).
    static Vec2 ScreenCentre(int width, int height);
    // The target page the clock gives at `realtime` seconds for pages 0 .. maxValue.
    static std::int32_t ClockPage(float realtime, std::int32_t maxValue);

  private:
    // Whether the swipe control and the pages are there; warns the first time they are not.
    bool Usable();
    // The picture whose size the pages take: the second, else the first one present.
    const Texture* PageSize() const;

    Quaternion quat_ = Quaternion::Identity();
    bool warned_ = false;
};

}  // namespace fd
