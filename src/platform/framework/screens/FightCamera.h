// The fight's camera: it frames both fighters, nearer while they stand close and farther as
// they part (zoom 1, the whole stage, at the widest), and glides to where it should be rather
// than jumping with every step and knockback. The HUD does not go through it: the fight
// screen puts the fighters and the blows' effects in an object the camera scales and moves,
// and the stage's layers follow it by their depth (the floor with the fighters, the far view
// hardly at all), which is the stage's parallax.
//
// Stage coordinates are the canvas' (x to the right, the fighters' feet on the floor line);
// the floor line stays where it is on the screen at every zoom.
#pragma once

#include "platform/framework/StageArt.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace fd {

class FightCamera {
  public:
    // The nearest the camera comes (the fighters at this times their size), and the room it
    // keeps beyond each fighter's middle.
    static constexpr float kNearest = 1.35f;
    static constexpr float kRoom = 210.0f;
    // The stage may show this far beyond the canvas' sides (the layers' slack).
    static constexpr float kSlack = kStageSlack;
    // How quickly it glides: the share of the way left it still has after this many seconds
    // is 1/e.
    static constexpr double kZoomSeconds = 0.15;
    static constexpr double kPanSeconds = 0.1;
    // It comes to rest on its aim once this near it (a twentieth of a pixel or so on the
    // screen, too little to see as a jump), so that a still fight is a still picture.
    static constexpr float kRestPan = 0.04f;
    static constexpr float kRestZoom = 1e-4f;
    // The floor line in renderer coordinates (y down).
    static constexpr float kFloorY = kStageFloorY;

    float zoom() const { return zoom_; }
    float centre() const { return centre_; }

    // Straight to the framing of fighters standing at x1 and x2 (a fight's first frame), with
    // `leftRoom` kept left of the first and `rightRoom` right of the second.
    void Snap(float x1, float x2, float leftRoom = kRoom, float rightRoom = kRoom);
    // A step of `seconds` toward that framing.
    void Follow(float x1, float x2, double seconds, float leftRoom = kRoom,
                float rightRoom = kRoom);

    // Moves as little as it must for the stage from `left` to `right` to be on the screen:
    // farther out first (never beyond the whole stage), then aside (never past the slack).
    // For what a glide would show too late: a figure's limbs reaching out further than the
    // room kept for them.
    void Contain(float left, float right);

    // The zoom that frames fighters `gap` apart (1 for a gap that is no number), with
    // `room` in all beside them.
    static float ZoomFor(float gap, float room = 2.0f * kRoom);

    // Depth 1 is the fighters' plane, 0 infinitely far: a layer at depth d zooms by
    // 1 + (zoom - 1) d and pans by d of the camera's pan.
    float Scale(float depth = 1.0f) const;
    // Stage x to screen x.
    float ScreenX(float x, float depth = 1.0f) const;
    // A rectangle of the stage (renderer coordinates) where the screen shows it.
    Rect Place(const Rect& stage, float depth = 1.0f) const;

  private:
    void Keep();
    struct Aim {
        float zoom, centre;
    };
    static Aim AimAt(float x1, float x2, float leftRoom, float rightRoom);
    float zoom_ = 1.0f;
    float centre_ = kCanvasWidth * 0.5f;
};

}  // namespace fd
