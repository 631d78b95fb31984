// How buttons and panels look: a rounded face, lit from the top and shaded toward the bottom,
// with a light rim. The face is painted once (a small texture shared by every button) and
// drawn stretched in nine pieces, so its corners stay round at any size.
//
//   DrawFace(renderer, r, color, FaceState::Pressed);
#pragma once

#include "platform/render/Renderer.h"

namespace fd {

enum class FaceState {
    Up,       // ready to be pressed
    Pressed,  // held down: darker, lit from below, pushed in a little
    Dimmed,   // cannot act now: grey and flat
    Panel     // a panel: the same shape, a softer light
};

// Draws the face in r (renderer coordinates) tinted by `color` (its alpha included).
void DrawFace(Renderer& renderer, const Rect& r, Color color, FaceState state);

// The grey a dimmed face is drawn in, keeping `color`'s alpha.
Color DimmedColor(Color color);

}  // namespace fd
