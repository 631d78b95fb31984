#include "platform/framework/screens/StageBackdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/StageArt.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// How deep each layer lies (FightCamera::Scale): the floor is the fighters' own plane.
constexpr float kFarDepth = 0.2f;
constexpr float kMiddleDepth = 0.55f;
constexpr float kFloorDepth = 1.0f;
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
    const float wide = kCanvasWidth + 2.0f * kStageSlack;
    const Color tint = Faded({1, 1, 1, 1});
    auto lay = [&](const TexturePtr& t, float depth, float top, float bottom) {
        if (!t) return;
        const Rect on = camera.Place({-kStageSlack, top, wide, bottom - top}, depth);
        renderer.DrawTexture(
            *t, {r.x + on.x * scale, r.y + on.y * scale, on.width * scale, on.height * scale}, tint,
            Matrix4x4::Identity());
    };
    lay(layers.far, kFarDepth, 0.0f, kCanvasHeight);
    lay(layers.middle, kMiddleDepth, kStageMiddleTop, kStageFloorY);
    lay(layers.floor, kFloorDepth, kStageFloorY - 10.0f, kStageFloorBottom);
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
