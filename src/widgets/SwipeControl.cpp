/*
 * Turns mouse and finger drags into a fractional page position, smoothValue, and glides it to the
 * whole target page, currentValue, while nothing is held. Setup needs partWidth and mouseRect
 * filled in; an owner may call it, and Start also launches a delayed call. In Update both input
 * passes map the pointer through the inverse of `matrix`, move the position and, at release, may
 * pick a new target. They share the drag's start and the history of recent positions that gives a
 * release its momentum.
 */
#include "widgets/SwipeControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "widgets/ScreenSize.h"
#include "widgets/SmoothDamp.h"

namespace fd {

namespace {

// Every column's squared length below 1e-10.
bool IsZeroMatrix(const Matrix4x4& m) {
    for (int col = 0; col < 4; ++col) {
        float sum = 0.0f;
        for (int row = 0; row < 4; ++row) sum += m.At(row, col) * m.At(row, col);
        if (sum >= 1e-10f) return false;
    }
    return true;
}

Matrix4x4 ZeroMatrix() {
    Matrix4x4 z;
    for (float& v : z.m) v = 0.0f;
    return z;
}

}  // namespace

std::string VectorText(Vec2 v) {
    return "(" + Mathf::FloatText(v.x) + ", " + Mathf::FloatText(v.y) + ")";
}

std::string VectorText(Vec3 v) {
    return "(" + Mathf::FloatText(v.x) + ", " + Mathf::FloatText(v.y) + ", " +
           Mathf::FloatText(v.z) + ")";
}

std::string RectText(const Rect& r) {
    return "(x:" + Mathf::FloatText(r.x) + ", y:" + Mathf::FloatText(r.y) +
           ", width:" + Mathf::FloatText(r.width) + ", height:" + Mathf::FloatText(r.height) + ")";
}

SwipeControl::SwipeControl() = default;

// Gives an empty reference when the object has no swipe control, so callers must test the result
// before using it.
BehaviourRef<SwipeControl> SwipeControl::On(const GameObject& object) {
    SwipeControl* own = object.GetBehaviour<SwipeControl>();
    return own != nullptr ? BehaviourRef<SwipeControl>(object.ref(), own)
                          : BehaviourRef<SwipeControl>{};
}

void SwipeControl::Setup() {
    if (partWidth == 0.0f) {
        // 1 / 0 would make every drag position infinite; without a page width drags stay put.
        Log::Warning("SwipeControl on " + gameObject().Path() +
                     ": partWidth is 0, so drags cannot move the pages");
        partFactor_ = 0.0f;
    } else {
        partFactor_ = 1.0f / partWidth;
    }
    // The order matters: the position takes the old target before the target becomes startValue,
    // so the strip glides in. With currentValue 0 and startValue 2 it starts at 0 and moves to 2.
    smoothValue = static_cast<float>(currentValue);
    currentValue = startValue;
    // Edge areas set before Setup are kept; otherwise the left and right halves of mouseRect
    // serve.
    if (leftEdgeRectForClickSwitch == Rect{}) CalculateEdgeRectsFromMouseRect(mouseRect);
    if (IsZeroMatrix(matrix)) matrix = Matrix4x4::Identity();
}

void SwipeControl::CalculateEdgeRectsFromMouseRect(const Rect& myRect) {
    leftEdgeRectForClickSwitch = {myRect.x, myRect.y, myRect.width * 0.5f, myRect.height};
    rightEdgeRectForClickSwitch = {myRect.x + myRect.width * 0.5f, myRect.y, myRect.width * 0.5f,
                                   myRect.height};
}

void SwipeControl::SetEdgeRects(const Rect& leftRect, const Rect& rightRect) {
    leftEdgeRectForClickSwitch = leftRect;
    rightEdgeRectForClickSwitch = rightRect;
}

void SwipeControl::Start() {
    StartRoutine(SetupAfterDelay());
}

Routine SwipeControl::SetupAfterDelay() {
    if (clickEdgeToSwitch && !allowInput) {
        Log::Warning(std::string(kInputWarning) + " (" + gameObject().Path() + ")");
    }
    co_await WaitForSeconds(kSetupDelaySeconds);
    // Tested after the wait, so an owner can still set the flag, or fill in the fields Setup
    // reads, during the delay.
    if (!skipAutoSetup) Setup();
}

float SwipeControl::RealTime() const {
    return static_cast<float>(engine().time().realtimeSinceStartup());
}

void SwipeControl::Update() {
    if (!controlEnabled) return;
    touched_ = false;
    if (allowInput) {
        MousePass();
        TouchPass();
        if (touched_) {
            // Keeping the stamp current while held makes the first glide step after a release
            // cover one frame and not the whole drag.
            realtimeStamp_ = RealTime();
            return;
        }
    }
    // The step length is real time, so the glide does not follow the game clock.
    smoothValue = SmoothDamp(smoothValue, static_cast<float>(currentValue), xVelocity_, kSmoothTime,
                             maxSpeed, RealTime() - realtimeStamp_);
    realtimeStamp_ = RealTime();
}

void SwipeControl::MapPointer(Vec2 screen) {
    // Pointer positions count y from the bottom and the GUI counts it from the top: on a screen
    // 1920 high, y 1900 becomes 20.
    pos_ = {screen.x, static_cast<float>(ScreenPixelHeight()) - screen.y, 0.0f};
    // A transform that cannot be inverted maps every pointer to the origin.
    const Vec3 mapped = matrix.Inverse().value_or(ZeroMatrix()).MultiplyPoint(pos_);
    tPos_ = {mapped.x, mapped.y};
}

void SwipeControl::Drag(float guiX) {
    // The start value already includes the press position, so the strip does not jump when
    // grabbed. With partWidth 500, a press at x 100 on position 1 stores 1.2; moving to x -150
    // gives 1.2 + 0.3 = 1.5, half a page on for 250 units to the left.
    smoothValue = smoothStartPos_ - guiX * partFactor_;
    const float upper = static_cast<float>(maxValue) + kOvershoot;
    if (smoothValue < -kOvershoot) {
        smoothValue = -kOvershoot;
    } else if (smoothValue > upper) {
        smoothValue = upper;
    }
}

void SwipeControl::MousePass() {
    const Input& input = engine().input();
    const bool released = input.GetMouseButtonUp(0);
    // The frame of the release must get through although the button is no longer down, or the drag
    // would never be finished.
    if (!input.GetMouseButton(0) && !released) return;
    const bool pressed = input.GetMouseButtonDown(0);
    MapPointer(input.MousePosition());
    // Only a press inside mouseRect starts a drag. The mark then stays until the release, so the
    // pointer may leave the area meanwhile.
    if (pressed && mouseRect.Contains(tPos_)) mouseStartArea_ = 1;
    if (mouseStartArea_ != 1) return;

    touched_ = true;
    if (pressed) {
        mStartPos_ = tPos_;
        smoothStartPos_ = smoothValue + tPos_.x * partFactor_;
        // Clears out positions left by an earlier drag, which would otherwise distort the average
        // at release.
        FillArrayWithValue(prevSmoothValue_, smoothValue);
    }
    Drag(tPos_.x);
    if (released) {
        ClickOrRelease();
        mouseStartArea_ = 0;
    }
    // Stored after the release is handled, so that Release compares the current position with
    // those of earlier frames only.
    HistoryStep();
}

void SwipeControl::ClickOrRelease() {
    const Vec2 travel = tPos_ - mStartPos_;
    // Measures only from press to release, so a drag that returns to its starting point counts as
    // a click. Squared lengths are compared, which avoids a square root.
    if (travel.x * travel.x + travel.y * travel.y >= kClickTravelSquared) {
        Release();
        return;
    }
    if (!clickEdgeToSwitch) return;
    // Written without currentValue - 1 and + 1, which overflow at the int32 limits.
    if (leftEdgeRectForClickSwitch.Contains(tPos_)) {
        currentValue = currentValue > 0 ? currentValue - 1 : 0;
    } else if (rightEdgeRectForClickSwitch.Contains(tPos_)) {
        currentValue = currentValue < maxValue ? currentValue + 1 : maxValue;
    }
}

void SwipeControl::TouchPass() {
    const Input& input = engine().input();
    for (const Touch& touch : input.Touches()) {
        // Only finger ids 0 .. 4 have a slot; other fingers are ignored.
        if (touch.fingerId < 0 || touch.fingerId >= kFingerSlots) continue;
        // A slot remembers only that its finger began inside the area. The drag's start and the
        // history are common to all fingers and the mouse, so a new finger restarts both.
        std::int32_t& startArea = fingerStartArea_[static_cast<std::size_t>(touch.fingerId)];
        MapPointer(touch.position);
        Log::Debug(VectorText(tPos_) + " inside " + RectText(mouseRect) + "?");
        if (touch.phase == TouchPhase::Began && mouseRect.Contains(tPos_)) {
            startArea = 1;
            Log::Debug("hit!");
        }
        if (startArea == 1) {
            touched_ = true;
            if (touch.phase == TouchPhase::Began) {
                smoothStartPos_ = smoothValue + tPos_.x * partFactor_;
                FillArrayWithValue(prevSmoothValue_, smoothValue);
            }
            Drag(tPos_.x);
            // A finger lifted normally may choose a new page, with no test for a click. A
            // cancelled touch leaves the target alone, and the strip glides back to it.
            if (touch.phase == TouchPhase::Ended) Release();
            HistoryStep();
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) startArea = 0;
    }
}

void SwipeControl::Release() {
    const float avg = GetAvgValue(prevSmoothValue_);
    const float projected = smoothValue + (smoothValue - avg);
    const float away = static_cast<float>(currentValue) - projected;
    if (!(away > smoothDragOffset_ || away < -smoothDragOffset_)) return;
    currentValue = Mathf::RoundToInt(projected);
    xVelocity_ = smoothValue - avg;
    // The projection can lie beyond either end, since drags may overshoot, so the target is
    // brought back to 0 .. maxValue.
    if (currentValue > maxValue) {
        currentValue = maxValue;
    } else if (currentValue < 0) {
        currentValue = 0;
    }
}

void SwipeControl::HistoryStep() {
    // Runs from the oldest entry down, so each value is copied before it is overwritten; the
    // newest goes to index 0.
    for (std::size_t i = prevSmoothValue_.size() - 1; i > 0; --i) {
        prevSmoothValue_[i] = prevSmoothValue_[i - 1];
    }
    prevSmoothValue_[0] = smoothValue;
}

float SwipeControl::GetAvgValue(const std::array<float, kHistory>& arr) {
    float sum = 0.0f;
    for (float v : arr) sum += v;
    return sum / static_cast<float>(arr.size());
}

void SwipeControl::FillArrayWithValue(std::array<float, kHistory>& arr, float val) {
    arr.fill(val);
}

void SwipeControl::OnGUI(Gui& gui) {
    if (!debug) return;
    const Input& input = engine().input();
    if (input.TouchCount() > 0) {
        const Touch touch = input.GetTouch(0);
        // Placed from raw screen coordinates, with y flipped, and therefore drawn before the
        // strip's transform is set below.
        const Rect where{touch.position.x + 15.0f,
                         static_cast<float>(ScreenPixelHeight()) - touch.position.y - 60.0f, 200.0f,
                         100.0f};
        gui.Label(where, "pos : " + VectorText(pos_) + "\ntPos: " + VectorText(tPos_));
    }
    gui.matrix = matrix;
    gui.Box(mouseRect, "", GuiStyle{});
}

}  // namespace fd
