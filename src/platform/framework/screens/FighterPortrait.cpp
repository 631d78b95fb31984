#include "platform/framework/screens/FighterPortrait.h"

#include <algorithm>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/render/Painter.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// Light from the top, shade at the bottom: multiplied over the fighter's colour.
const Texture& Backdrop() {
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
        .Setting("mirrored", &FighterPortrait::mirrored);
}

void FighterPortrait::Show(const FighterDefinition* fighter) {
    art_ = fighter != nullptr ? FighterArt::For(fighter->figure) : nullptr;
    if (fighter != nullptr) color = fighter->color;
}

void FighterPortrait::Draw(Renderer& renderer, const Rect& r) {
    if (backdrop) renderer.DrawTexture(Backdrop(), r, Faded(color), Matrix4x4::Identity());
    if (art_ && art_->Portrait()) {
        // Square, as tall as the rectangle allows, in its middle.
        const float side = std::min(r.width, r.height);
        const Rect square{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side,
                          side};
        const float cx = square.x + side * 0.5f;
        const Matrix4x4 flip =
            mirrored ? Matrix4x4::TRS({cx, 0, 0}, Quaternion::Identity(), {-1, 1, 1}) *
                           Matrix4x4::TRS({-cx, 0, 0}, Quaternion::Identity(), {1, 1, 1})
                     : Matrix4x4::Identity();
        renderer.DrawTexture(*art_->Portrait(), square, Faded({1, 1, 1, 1}), flip);
    }
}

}  // namespace fd
