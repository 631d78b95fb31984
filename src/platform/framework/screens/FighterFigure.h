// A fighter on the fight screen: the drawn figure of its look (FighterArt) in the pose the
// fight says, easing from one pose to the next. The fight screen sets its fields every frame;
// the figure's feet stand on its object's bottom edge.
#pragma once

#include <memory>

#include "platform/engine/Ui.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FighterLook.h"

namespace fd {

class BehaviourCatalog;
class FighterArt;

class FighterFigure : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);

    // Set by the fight screen. Without a look the figure is a plain one of `color`.
    std::shared_ptr<const FighterLook> look;
    Color color{0.6f, 0.6f, 0.6f, 1.0f};
    float facing = 1.0f;
    FighterPose pose = FighterPose::Idle;
    double poseTime = 0.0;
    int move = -1;
    // Seconds of the white flash of a blow taken (kFlashSeconds when it lands).
    static constexpr double kFlashSeconds = 0.12;
    double flash = 0.0;
    // The fight stands still for a blow (hit-stop): the figure holds its pose and flash.
    bool frozen = false;
    // 0 .. 1 while the fighter winds up a blow (the cue a player reacts to), else 0.
    float windup = 0.0f;
    // Set by the fight screen when both fighters are the same one: the figure is then drawn
    // in `twinShade` (a scene setting; the second player's figure has one), so that the player
    // tells the two apart.
    bool twin = false;
    Color twinShade{1.0f, 1.0f, 1.0f, 1.0f};

    void Update() override;
    void Draw(Renderer& renderer, const Rect& r) override;

    const JointAngles& angles() const { return angles_; }
    // How far the figure as drawn now reaches left and right of its middle, for an object
    // `height` tall (in the units of its position).
    struct Span {
        float left = 0.0f, right = 0.0f;
    };
    Span Reach(float height);

  private:
    const FighterArt& Art();

    JointAngles angles_;
    bool settled_ = false;
    // The pose's own clock: it follows poseTime while the fight runs and goes on by itself
    // once the fight stands still (the knockout's fall after the last blow).
    FighterPose shownPose_ = FighterPose::Idle;
    double shownPoseTime_ = -1.0;
    double clock_ = 0.0;
    // The art drawn, and what it was drawn for.
    std::shared_ptr<const FighterArt> art_;
    std::shared_ptr<const FighterLook> artLook_;
    Color artColor_{};
};

}  // namespace fd
