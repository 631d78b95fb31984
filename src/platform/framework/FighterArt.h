// The drawn fighter: the parts of one fighter's figure (head with hair and headgear, torso,
// arms, legs, each in its costume), painted once from its FighterLook, and the figure put
// together from them for a set of joint angles. The fight draws it every frame from those
// parts with the renderer's texture drawing; the cards show its portrait, head and shoulders
// painted from the same parts.
//
//   auto art = FighterArt::For(look);           // painted on first use, then kept
//   art->Draw(renderer, box, angles, facing, {1, 1, 1, 1}, flash);
//   TexturePtr face = art->Portrait();
#pragma once

#include <array>
#include <memory>

#include "platform/framework/FighterLook.h"
#include "platform/render/Renderer.h"

namespace fd {

class FighterArt {
  public:
    // The art of `look`, kept for the program's life (one per look object). Nothing is
    // painted until it is drawn: the figure's parts at its first Draw or ReachOf, the
    // portrait at its first Portrait.
    static std::shared_ptr<const FighterArt> For(const std::shared_ptr<const FighterLook>& look);
    explicit FighterArt(const FighterLook& look);

    // The figure with its feet on the bottom edge of `box`; a look of height 1 fills the box's
    // height. `facing` > 0 faces right. `tint` multiplies every part; `flash` (0..1) turns the
    // figure toward white.
    void Draw(Renderer& renderer, const Rect& box, const JointAngles& angles, float facing,
              Color tint, float flash) const;

    // How far the figure Draw would draw in `box` for `angles`, facing right, reaches left
    // (`back`) and right (`front`) of the box's middle: its parts' drawn texels, in the box's
    // units. Facing left, the two swap.
    struct Reach {
        float back = 0.0f, front = 0.0f;
    };
    Reach ReachOf(float boxHeight, const JointAngles& angles) const;

    // How far the body of `look` (its torso and head) reaches in front of the figure's middle
    // in a box of height 1, standing, stepping or guarding; nothing is painted. Two fighters
    // closer than the sum of theirs would be drawn one inside the other.
    static float BodyFront(const FighterLook& look);

    // Head and shoulders facing right, on a clear ground, square; painted the first time it
    // is asked for. Before the figure is painted, only what the square shows of its parts is.
    const TexturePtr& Portrait() const;
    // Whether Portrait has been painted.
    bool HasPortrait() const { return portrait_ != nullptr; }

    enum PartId { Thigh, Shin, Upper, Fore, Torso, Head, kParts };
    struct Part {
        TexturePtr picture;
        TexturePtr white;  // the same shape in white, for the flash
        // Where the joint it hangs from lies in the picture, in picture pixels.
        Vec2 anchor;
    };

  private:
    // Paints every part, once.
    void PaintFigure() const;

    const FighterLook look_;
    mutable std::array<Part, kParts> parts_{};
    mutable bool figure_ = false;
    mutable TexturePtr portrait_;
};

}  // namespace fd
