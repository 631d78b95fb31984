// How buttons and panels look: a rounded face, lit from the top and shaded toward the bottom,
// with a light rim. A face is painted once (a small texture: one shared by every button, one
// per panel colour) and drawn stretched in nine pieces, so its corners stay round at any size.
//
//   DrawFace(renderer, r, color, FaceState::Pressed);
//   DrawPanel(renderer, r, {panelColor, rimColor, 4.0f}, scale, alpha);
#pragma once

#include "platform/render/Renderer.h"

namespace fd {

enum class FaceState {
    Up,       // ready to be pressed
    Pressed,  // held down: darker, lit from below, pushed in a little
    Dimmed    // cannot act now: grey and flat
};

// Draws the face in r (renderer coordinates) tinted by `color` (its alpha included).
void DrawFace(Renderer& renderer, const Rect& r, Color color, FaceState state);

// A panel's colours: its face, and a rim `borderWidth` canvas pixels wide (none at 0; the
// rim's alpha is how much of it shows over the face). The face's alpha is the panel's.
struct PanelLook {
    Color color;
    Color border{0, 0, 0, 0};
    float borderWidth = 0.0f;
};

// Draws a panel in r; `scale` sizes its corners and rim (an object drawn at half size has
// half the corner), `alpha` multiplies its alpha.
void DrawPanel(Renderer& renderer, const Rect& r, const PanelLook& look, float scale, float alpha);

// The grey a dimmed face is drawn in, keeping `color`'s alpha.
Color DimmedColor(Color color);

}  // namespace fd
