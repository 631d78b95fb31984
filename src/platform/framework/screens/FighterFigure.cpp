/*
 * Turns the pose the fight asks for into joint angles and draws the fighter's art with them.
 * Update advances the pose clock, asks the look for the target angles and eases the current ones
 * toward it; Draw and Reach both read those eased angles, so the measured reach matches the
 * picture. Art picks the drawing for both and rebuilds it only when the look or plain colour
 * changes.
 */
#include "platform/framework/screens/FighterFigure.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/framework/FighterArt.h"
#include "platform/render/Painter.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// A joint this near its pose's angle is there (degrees, or a share of the height for the
// drop: far below a pixel either way), so a held pose is a still picture.
constexpr float kRestAngle = 1e-4f;

const Texture& Shadow() {
    static const TexturePtr shadow = [] {
        Painter p(128, 24);
        p.FillEllipse({64, 12}, 62, 10, {0, 0, 0, 0.4f});
        return p.ToTexture("shadow");
    }();
    return *shadow;
}
}  // namespace

void FighterFigure::Register(BehaviourCatalog& catalog) {
    catalog.Add<FighterFigure>("FighterFigure")
        .Setting("color", &FighterFigure::color)
        .Setting("twinShade", &FighterFigure::twinShade);
}

void FighterFigure::Update() {
    // Returning before the clock, flash and joints are touched holds all three for the length of
    // the stop.
    if (frozen) return;
    const double dt = engine().time().deltaTime();
    if (pose != shownPose_ || poseTime != shownPoseTime_) {
        shownPose_ = pose;
        shownPoseTime_ = poseTime;
        clock_ = poseTime;
    } else {
        clock_ += dt;
    }
    const JointAngles target =
        look && look->poses ? look->poses->At(pose, clock_, move) : JointAngles{};
    if (flash > 0.0) flash = std::max(0.0, flash - dt);
    // Exponential easing covers the same ground at any frame rate: about 31% of the way in 1/60 s.
    // The first update takes k = 1, so a new figure starts in its pose instead of swinging into
    // it.
    const float k = settled_ ? static_cast<float>(1.0 - std::exp(-dt * 22.0)) : 1.0f;
    settled_ = true;
    for (std::size_t j = 0; j < kJointCount; ++j) {
        float& a = angles_.value[j];
        a += (target.value[j] - a) * k;
        if (std::fabs(target.value[j] - a) < kRestAngle) a = target.value[j];
    }
}

const FighterArt& FighterFigure::Art() {
    if (look) {
        // artLook_ shares ownership of the look, so its address cannot be reused by another while
        // it is compared here.
        if (look != artLook_) {
            art_ = FighterArt::For(look);
            artLook_ = look;
        }
    } else if (!art_ || artLook_ || !(color == artColor_)) {
        FighterLook plain;
        plain.main = color;
        art_ = std::make_shared<FighterArt>(plain);
        artLook_ = nullptr;
        artColor_ = color;
    }
    return *art_;
}

FighterFigure::Span FighterFigure::Reach(float height) {
    const FighterArt::Reach reach = Art().ReachOf(height, angles_);
    // Facing left, the front reach lies on the left side, so the two swap.
    return facing < 0.0f ? Span{reach.front, reach.back} : Span{reach.back, reach.front};
}

void FighterFigure::Draw(Renderer& renderer, const Rect& r) {
    const float foot = r.y + r.height;
    const float cx = r.x + r.width * 0.5f;
    renderer.DrawTexture(Shadow(), {cx - r.width * 0.4f, foot - 12.0f, r.width * 0.8f, 22.0f},
                         Faded({1, 1, 1, 1}), Matrix4x4::Identity());
    // White fades in step with the time left: 0.06 s of 0.12 gives 0.5.
    const float white =
        flash > 0.0 ? static_cast<float>(std::min(flash / kFlashSeconds, 1.0)) : 0.0f;
    Art().Draw(renderer, r, angles_, facing, Faded(twin ? twinShade : Color{1, 1, 1, 1}), white);
}

}  // namespace fd
