#include "platform/framework/screens/StageBackdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/StageArt.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// How far each layer moves for a pixel the fighters move off the middle.
constexpr float kFarShift = 0.03f;
constexpr float kMiddleShift = 0.07f;
constexpr float kFloorShift = 0.12f;
}  // namespace

void StageBackdrop::Register(BehaviourCatalog& catalog) {
    catalog.Add<StageBackdrop>("StageBackdrop").Setting("art", &StageBackdrop::art);
}

void StageBackdrop::Draw(Renderer& renderer, const Rect& r) {
    const StageArt& layers = StageArt::For(art);
    // The layers are laid out on the canvas; r is where the canvas is, at any scale (a camera
    // that zooms draws the stage into a larger r).
    const float scale = r.width / kCanvasWidth;
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    const float off =
        std::isfinite(focus) ? std::clamp(focus - kCanvasWidth * 0.5f, -400.0f, 400.0f) : 0.0f;
    const float wide = kCanvasWidth + 2.0f * kStageSlack;
    const Color tint = Faded({1, 1, 1, 1});
    auto lay = [&](const TexturePtr& t, float shift, float top, float bottom) {
        if (!t) return;
        renderer.DrawTexture(*t,
                             {r.x + (-kStageSlack - off * shift) * scale, r.y + top * scale,
                              wide * scale, (bottom - top) * scale},
                             tint, Matrix4x4::Identity());
    };
    lay(layers.far, kFarShift, 0.0f, kCanvasHeight);
    lay(layers.middle, kMiddleShift, kStageMiddleTop, kStageFloorY);
    lay(layers.floor, kFloorShift, kStageFloorY - 10.0f, kStageFloorBottom);
}

void StagePreview::Register(BehaviourCatalog& catalog) {
    catalog.Add<StagePreview>("StagePreview").Setting("art", &StagePreview::art);
}

void StagePreview::Draw(Renderer& renderer, const Rect& r) {
    const StageArt& layers = StageArt::For(art);
    if (layers.preview) {
        const Rect in{r.x + 6.0f, r.y + 6.0f, r.width - 12.0f, r.height - 12.0f};
        renderer.DrawTexture(*layers.preview, in, Faded({1, 1, 1, 1}), Matrix4x4::Identity());
    }
}

}  // namespace fd
