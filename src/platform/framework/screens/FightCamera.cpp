/*
 * Works out which part of the stage is on screen, as a zoom and a centre, from the two fighters'
 * positions. AimAt finds the goal; Snap takes it at once, Follow glides towards it, and Contain
 * adjusts the view to hold a given span. Whatever changes the zoom or centre ends in Keep, which
 * limits the centre for the new zoom. ScreenX and Place apply the result by depth: 0 ignores the
 * camera, 1 follows it fully.
 */
#include "platform/framework/screens/FightCamera.h"

#include <algorithm>
#include <cmath>

namespace fd {

namespace {
constexpr float kMiddle = kCanvasWidth * 0.5f;

// A finite stage x, or the middle.
float Finite(float x) {
    return std::isfinite(x) ? std::clamp(x, -1e6f, 1e6f) : kMiddle;
}

// An exponential glide that comes to rest: within `rest` of its aim it is there.
float Glide(float from, float to, double seconds, double timeConstant, float rest) {
    // Written this way round so that a NaN time also leaves the value where it is.
    if (!(seconds > 0.0)) return from;
    // The share covered depends on elapsed time, not on frames: one time constant covers about 63%
    // of the way, in one step or several.
    const auto k = static_cast<float>(1.0 - std::exp(-seconds / timeConstant));
    const float next = from + (to - from) * k;
    return std::fabs(to - next) < rest ? to : next;
}
}  // namespace

float FightCamera::ZoomFor(float gap, float room) {
    // A gap that is no number shows the whole stage.
    if (!std::isfinite(gap) || !std::isfinite(room)) return 1.0f;
    const float wanted = std::fabs(gap) + std::max(room, 0.0f);
    // A gap of 500 with 220 of room asks for 1080 / 720 = 1.5. Nothing to show takes the nearest
    // zoom instead of dividing by zero.
    return wanted > 0.0f ? std::clamp(kCanvasWidth / wanted, 1.0f, kNearest) : kNearest;
}

FightCamera::Aim FightCamera::AimAt(float x1, float x2, float leftRoom, float rightRoom) {
    const float a = Finite(x1), b = Finite(x2);
    const float left = std::isfinite(leftRoom) ? std::clamp(leftRoom, 0.0f, kCanvasWidth) : kRoom;
    const float right =
        std::isfinite(rightRoom) ? std::clamp(rightRoom, 0.0f, kCanvasWidth) : kRoom;
    // Unequal rooms shift the centre: 300 and 700 with rooms 100 and 200 span 200 to 900, centred
    // on 550.
    return {ZoomFor(b - a, left + right), ((a - left) + (b + right)) * 0.5f};
}

void FightCamera::Snap(float x1, float x2, float leftRoom, float rightRoom) {
    const Aim aim = AimAt(x1, x2, leftRoom, rightRoom);
    zoom_ = aim.zoom;
    centre_ = aim.centre;
    Keep();
}

void FightCamera::Follow(float x1, float x2, double seconds, float leftRoom, float rightRoom) {
    const Aim aim = AimAt(x1, x2, leftRoom, rightRoom);
    zoom_ = Glide(zoom_, aim.zoom, seconds, kZoomSeconds, kRestZoom);
    centre_ = Glide(centre_, aim.centre, seconds, kPanSeconds, kRestPan);
    Keep();
}

void FightCamera::Contain(float left, float right) {
    if (!std::isfinite(left) || !std::isfinite(right) || right < left) return;
    const float wide = right - left;
    // Zooms out just enough, and before `half` is taken, since the shifts below depend on the
    // final zoom.
    if (wide * zoom_ > kCanvasWidth) zoom_ = std::max(1.0f, kCanvasWidth / wide);
    const float half = kMiddle / zoom_;
    if (wide > 2.0f * half) {
        centre_ = (left + right) * 0.5f;  // wider than the whole stage: its middle
    } else if (left < centre_ - half) {
        centre_ = left + half;
    } else if (right > centre_ + half) {
        centre_ = right - half;
    }
    Keep();
}

void FightCamera::Keep() {
    // The screen shows 1080 / zoom of the stage: never past the slack beside it.
    const float half = kMiddle / zoom_;
    // At zoom 2 `half` is 270, so the centre stays within 270 - kSlack and 810 + kSlack.
    centre_ = std::clamp(centre_, half - kSlack, kCanvasWidth - half + kSlack);
}

float FightCamera::Scale(float depth) const {
    // Zoom 1.5 at depth 0.5 gives 1.25.
    return 1.0f + (zoom_ - 1.0f) * depth;
}

float FightCamera::ScreenX(float x, float depth) const {
    const float centre = kMiddle + (centre_ - kMiddle) * depth;
    return kMiddle + (x - centre) * Scale(depth);
}

Rect FightCamera::Place(const Rect& stage, float depth) const {
    const float s = Scale(depth);
    // Heights scale about the floor line, so what stands on it stays there at every zoom.
    return {ScreenX(stage.x, depth), kFloorY + (stage.y - kFloorY) * s, stage.width * s,
            stage.height * s};
}

}  // namespace fd
