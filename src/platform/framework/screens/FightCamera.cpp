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

float Glide(float from, float to, double seconds, double timeConstant) {
    if (!(seconds > 0.0)) return from;
    const auto k = static_cast<float>(1.0 - std::exp(-seconds / timeConstant));
    return from + (to - from) * k;
}
}  // namespace

float FightCamera::ZoomFor(float gap) {
    // A gap that is no number shows the whole stage.
    if (!std::isfinite(gap)) return 1.0f;
    const float wanted = std::fabs(gap) + 2.0f * kRoom;
    return std::clamp(kCanvasWidth / wanted, 1.0f, kNearest);
}

void FightCamera::Snap(float x1, float x2) {
    zoom_ = ZoomFor(Finite(x2) - Finite(x1));
    centre_ = (Finite(x1) + Finite(x2)) * 0.5f;
    Keep();
}

void FightCamera::Follow(float x1, float x2, double seconds) {
    zoom_ = Glide(zoom_, ZoomFor(Finite(x2) - Finite(x1)), seconds, kZoomSeconds);
    centre_ = Glide(centre_, (Finite(x1) + Finite(x2)) * 0.5f, seconds, kPanSeconds);
    Keep();
}

void FightCamera::Keep() {
    // The screen shows 1080 / zoom of the stage: never past the slack beside it.
    const float half = kMiddle / zoom_;
    centre_ = std::clamp(centre_, half - kSlack, kCanvasWidth - half + kSlack);
}

float FightCamera::Scale(float depth) const {
    return 1.0f + (zoom_ - 1.0f) * depth;
}

float FightCamera::ScreenX(float x, float depth) const {
    const float centre = kMiddle + (centre_ - kMiddle) * depth;
    return kMiddle + (x - centre) * Scale(depth);
}

Rect FightCamera::Place(const Rect& stage, float depth) const {
    const float s = Scale(depth);
    return {ScreenX(stage.x, depth), kFloorY + (stage.y - kFloorY) * s, stage.width * s,
            stage.height * s};
}

}  // namespace fd
