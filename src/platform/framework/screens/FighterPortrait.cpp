/*
 * Draws a fighter's portrait in up to two layers, the tinted backdrop and the picture. Show
 * chooses the art and the colour, and Draw either fits the whole picture as a centred square or,
 * when zoomed, takes a cropped copy from Cut. That copy is kept between frames, so a steady
 * rectangle costs one painting.
 */
#include "platform/framework/screens/FighterPortrait.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/render/Painter.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// Light from the top, shade at the bottom: multiplied over the fighter's colour.
const Texture& Backdrop() {
    // Painted once, on first use, in greys and white so that one texture serves every portrait
    // through its tint.
    static const TexturePtr backdrop = [] {
        Painter p(64, 64);
        p.VerticalGradient({0, 0, 64, 64}, {1, 1, 1, 1}, {0.45f, 0.45f, 0.5f, 1});
        p.SetAtop(true);
        p.FillEllipse({32, 26}, 30, 26, {1, 1, 1, 0.25f});
        return p.ToTexture("portrait backdrop");
    }();
    return *backdrop;
}
}  // namespace

void FighterPortrait::Register(BehaviourCatalog& catalog) {
    catalog.Add<FighterPortrait>("FighterPortrait")
        .Setting("color", &FighterPortrait::color)
        .Setting("backdrop", &FighterPortrait::backdrop)
        .Setting("mirrored", &FighterPortrait::mirrored)
        .Setting("zoom", &FighterPortrait::zoom);
}

void FighterPortrait::Show(const FighterDefinition* fighter) {
    // With no fighter the art goes but the colour stays as last set.
    art_ = fighter != nullptr ? FighterArt::For(fighter->figure) : nullptr;
    if (fighter != nullptr) color = fighter->color;
}

const Texture& FighterPortrait::Cut(int w, int h, float z) {
    // The kept picture serves only while art, zoom and both pixel sizes match. Past this point
    // art_ must have a portrait, which Draw checks before calling.
    if (cut_ && cutArt_ == art_.get() && cutZoom_ == z && cut_->width() == w && cut_->height() == h)
        return *cut_;
    Painter p(w, h);
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    // The side follows the height alone. For 300 x 100 at zoom 2 it is 200, placed at x 50 and y
    // -15: 15 units are cut above and 85 below.
    const float side = fh * z;
    // A little of what lies above the head is cut, most of what lies below the shoulders.
    p.DrawTexture(*art_->Portrait(),
                  Matrix4x4::TRS({(fw - side) * 0.5f, -(side - fh) * 0.15f, 0},
                                 Quaternion::Identity(), {side, side, 1}),
                  {1, 1, 1, 1});
    cut_ = p.ToTexture("portrait cut");
    cutArt_ = art_.get();
    cutZoom_ = z;
    return *cut_;
}

void FighterPortrait::Draw(Renderer& renderer, const Rect& r) {
    if (backdrop) renderer.DrawTexture(Backdrop(), r, Faded(color), Matrix4x4::Identity());
    if (!art_ || !art_->Portrait()) return;
    // NaN would pass through clamp unchanged, so a zoom that is not finite counts as 1.
    const float z = std::isfinite(zoom) ? std::clamp(zoom, 1.0f, 4.0f) : 1.0f;
    Rect at = r;
    const Texture* picture = art_->Portrait().get();
    if (z > 1.0f) {
        // Written as a negated test so that a NaN size is turned away along with zero and negative
        // ones, before the rounding to int.
        if (!(r.width > 0.0f && r.height > 0.0f)) return;
        // Painted at the size it is drawn, at most kLargestCut on a side.
        constexpr float kLargestCut = 1024.0f;
        const int w = static_cast<int>(std::lround(std::clamp(r.width, 1.0f, kLargestCut)));
        const int h = static_cast<int>(std::lround(std::clamp(r.height, 1.0f, kLargestCut)));
        picture = &Cut(w, h, z);
    } else {
        // Square, as tall as the rectangle allows, in its middle.
        const float side = std::min(r.width, r.height);
        at = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    const float cx = at.x + at.width * 0.5f;
    // Moves the picture's centre line to 0, flips, and moves it back, so it stays in place: with
    // cx at 100, x = 80 lands on 120.
    const Matrix4x4 flip = mirrored
                               ? Matrix4x4::TRS({cx, 0, 0}, Quaternion::Identity(), {-1, 1, 1}) *
                                     Matrix4x4::TRS({-cx, 0, 0}, Quaternion::Identity(), {1, 1, 1})
                               : Matrix4x4::Identity();
    renderer.DrawTexture(*picture, at, Faded({1, 1, 1, 1}), flip);
}

}  // namespace fd
