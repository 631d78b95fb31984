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
    catalog.Add<StageBackdrop>("StageBackdrop").Setting("stage", &StageBackdrop::stage);
}

void StageBackdrop::Draw(Renderer& renderer, const Rect& r) {
    const StageArt& art = StageArt::For(stage);
    // The layers are laid out on the canvas; r is where the canvas is (it covers it).
    const float off =
        std::isfinite(focus) ? std::clamp(focus - kCanvasWidth * 0.5f, -400.0f, 400.0f) : 0.0f;
    const float wide = kCanvasWidth + 2.0f * kStageSlack;
    const Color tint = Faded({1, 1, 1, 1});
    auto lay = [&](const TexturePtr& t, float shift, float top, float bottom) {
        if (!t) return;
        renderer.DrawTexture(*t, {r.x - kStageSlack - off * shift, r.y + top, wide, bottom - top},
                             tint, Matrix4x4::Identity());
    };
    lay(art.far, kFarShift, 0.0f, kCanvasHeight);
    lay(art.middle, kMiddleShift, kStageMiddleTop, kStageFloorY);
    lay(art.floor, kFloorShift, kStageFloorY - 10.0f, kStageFloorBottom);
}

void StagePreview::Register(BehaviourCatalog& catalog) {
    catalog.Add<StagePreview>("StagePreview").Setting("stage", &StagePreview::stage);
}

void StagePreview::Draw(Renderer& renderer, const Rect& r) {
    const StageArt& art = StageArt::For(stage);
    if (art.preview) {
        const Rect in{r.x + 6.0f, r.y + 6.0f, r.width - 12.0f, r.height - 12.0f};
        renderer.DrawTexture(*art.preview, in, Faded({1, 1, 1, 1}), Matrix4x4::Identity());
    }
}

}  // namespace fd
