/*
 * Derives one scale and two offsets from the output size, and maps output positions back to input
 * ones by undoing them and flipping y.
 */
#include "frontend/Viewport.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace fd {

Viewport Viewport::Fit(int outputWidth, int outputHeight) {
    Viewport v;
    v.outputWidth_ = std::max(outputWidth, 1);
    v.outputHeight_ = std::max(outputHeight, 1);
    const float w = static_cast<float>(v.outputWidth_);
    const float h = static_cast<float>(v.outputHeight_);
    // The tighter axis decides: 600 x 960 gives min(0.556, 0.5) = 0.5, leaving 30 pixels on each
    // side.
    v.scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    v.offsetX_ = (w - kCanvasWidth * v.scale_) * 0.5f;
    v.offsetY_ = (h - kCanvasHeight * v.scale_) * 0.5f;
    return v;
}

Vec2 Viewport::OutputToInput(float ox, float oy) const {
    return {(ox - offsetX_) / scale_, kCanvasHeight - (oy - offsetY_) / scale_};
}

Vec2 Viewport::PixelToInput(int px, int py) const {
    return OutputToInput(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
}

Vec2 Viewport::NormalizedToInput(float nx, float ny) const {
    return OutputToInput(nx * static_cast<float>(outputWidth_),
                         ny * static_cast<float>(outputHeight_));
}

// A motion has no origin, so the offsets drop out and only y's sign changes.
Vec2 Viewport::NormalizedDeltaToInput(float dx, float dy) const {
    return {dx * static_cast<float>(outputWidth_) / scale_,
            -dy * static_cast<float>(outputHeight_) / scale_};
}

}  // namespace fd
