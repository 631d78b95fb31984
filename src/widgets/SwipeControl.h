// A paging widget: horizontal drags of the mouse or of fingers inside `mouseRect` move a
// position in pages. `currentValue` is the target page (0 .. `maxValue`), `smoothValue` the
// shown position: while a drag is in progress it follows the pointer, one page per
// `partWidth` units; otherwise it glides to `currentValue` on a critically damped spring.
// A release projects the drag's recent motion forward and moves the target to the projected
// page (a quick flick may move several); a mouse click on the left or right edge rectangle
// (by default the two halves of the area) moves it by one page.
//
// Every rectangle is in a GUI space that `matrix` maps onto the screen. Pointers arrive in
// screen pixels with y up; they are flipped into GUI screen coordinates (y down) and mapped
// through the inverse of `matrix`, so a moved, rotated or scaled strip drags correctly.
//
// A display behaviour sets `partWidth`, `maxValue` and `mouseRect`, calls Setup(), and on
// every GUI pass reads `smoothValue` and draws its pages (see CreditsDisplay). Public fields
// may be set by the scene and by other behaviours at any time. The widget draws nothing but
// its optional debug output.
//
// A gallery of another subsystem pages with it through a SwipePager, which runs the
// gallery's own previous/next operations by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"

namespace fd {

class SwipeControl : public Behaviour {
  public:
    static constexpr int kFingerSlots = 5;
    static constexpr int kHistory = 5;
    static constexpr float kOvershoot = 0.12f;
    static constexpr float kSmoothTime = 0.3f;
    static constexpr float kClickTravelSquared = 25.0f;
    static constexpr double kSetupDelaySeconds = 0.2;
    static constexpr const char* kInputWarning =
        "You have enabled clickEdgeToSwitch, but it will not work because allowInput is "
        "disabled!";

    SwipeControl();
    // The swipe control on `object`, or none.
    static BehaviourRef<SwipeControl> On(const GameObject& object);

    bool controlEnabled = true;
    bool skipAutoSetup = false;
    bool allowInput = true;
    bool clickEdgeToSwitch = true;
    float partWidth = 0.0f;
    std::int32_t startValue = 0;
    std::int32_t currentValue = 0;
    std::int32_t maxValue = 0;
    Rect mouseRect;
    Rect leftEdgeRectForClickSwitch;
    Rect rightEdgeRectForClickSwitch;
    Matrix4x4 matrix = Matrix4x4::Identity();
    float smoothValue = 0.0f;
    float maxSpeed = 20.0f;
    bool debug = false;

    // Pages per GUI unit and the smoothing's start position; repeats every step when run
    // again. A partWidth of 0 leaves drags without effect (and says so) instead of making
    // the page factor infinite.
    void Setup();
    void SetMouseRect(const Rect& myRect) { mouseRect = myRect; }
    void CalculateEdgeRectsFromMouseRect() { CalculateEdgeRectsFromMouseRect(mouseRect); }
    // The left and the right half of myRect.
    void CalculateEdgeRectsFromMouseRect(const Rect& myRect);
    void SetEdgeRects(const Rect& leftRect, const Rect& rightRect);

    void Start() override;
    void Update() override;
    void OnGUI(Gui& gui) override;

    // Read-only views of the private state, for display behaviours and tests.
    float partFactor() const { return partFactor_; }
    float xVelocity() const { return xVelocity_; }
    bool touched() const { return touched_; }
    const std::array<float, kHistory>& prevSmoothValue() const { return prevSmoothValue_; }

  private:
    Routine SetupAfterDelay();
    void MousePass();
    void TouchPass();
    void Drag(float guiX);
    void Release();
    void ClickOrRelease();
    void HistoryStep();
    // pos and tPos for a pointer at `screen` (pixels, y up).
    void MapPointer(Vec2 screen);
    float RealTime() const;

    static float GetAvgValue(const std::array<float, kHistory>& arr);
    static void FillArrayWithValue(std::array<float, kHistory>& arr, float val);

    float partFactor_ = 1.0f;
    bool touched_ = false;
    std::array<std::int32_t, kFingerSlots> fingerStartArea_{};
    std::int32_t mouseStartArea_ = 0;
    float smoothStartPos_ = 0.0f;
    float smoothDragOffset_ = 0.2f;
    std::array<float, kHistory> prevSmoothValue_{};
    float realtimeStamp_ = 0.0f;
    float xVelocity_ = 0.0f;
    Vec2 mStartPos_;
    Vec3 pos_;
    Vec2 tPos_;
};

// Text forms used in the widget's log lines and debug label: "(x, y)", "(x, y, z)" and
// "(x:X, y:Y, width:W, height:H)", numbers in the labels' float text form.
std::string VectorText(Vec2 v);
std::string VectorText(Vec3 v);
std::string RectText(const Rect& r);

}  // namespace fd
