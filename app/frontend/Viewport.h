// How the portrait canvas sits in an output of W x H pixels (a window or an offscreen
// surface): scaled uniformly to fit, centred, with bars on the spare axis. The renderer draws
// through it and the input layer maps window pixels back through it, so what is drawn under a
// pointer and where the pointer is reported always agree.
#pragma once

#include "platform/render/Geometry.h"

namespace fd {

class Viewport {
  public:
    // Output sizes below one pixel are taken as one.
    static Viewport Fit(int outputWidth, int outputHeight);

    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // Output pixels per canvas pixel.
    float scale() const { return scale_; }
    // Output position of the canvas' top-left corner.
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

    // Canvas point (origin top-left, y down) to output point (same orientation).
    Vec2 CanvasToOutput(Vec2 canvas) const {
        return {offsetX_ + canvas.x * scale_, offsetY_ + canvas.y * scale_};
    }

    // The input layer's positions have the origin at the canvas' bottom-left and y up. A point
    // over a bar maps outside 0..width / 0..height; it is not clamped.
    //
    // A window pixel (integer coordinates, y down), measured at the pixel's centre.
    Vec2 PixelToInput(int px, int py) const;
    // A point in normalised window coordinates (0..1 across the whole window, y down).
    Vec2 NormalizedToInput(float nx, float ny) const;
    // A motion in normalised window coordinates, as an input-layer delta (y up).
    Vec2 NormalizedDeltaToInput(float dx, float dy) const;

  private:
    Vec2 OutputToInput(float ox, float oy) const;

    int outputWidth_ = 1;
    int outputHeight_ = 1;
    float scale_ = 1.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
};

}  // namespace fd
