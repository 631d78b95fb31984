// What the fight screen draws besides its widgets: the fighters as articulated figures of
// tinted quads (FighterFigure, one per fighter object) and the blows' effects on an object
// over the stage (FightEffects: hit and block sparks, floating damage figures, projectiles in
// flight). Both are drawn by the game itself, with no art files, and allocate nothing once
// the screen is shown.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Ui.h"
#include "platform/framework/Fight.h"

namespace fd {

class BehaviourCatalog;

class FighterFigure : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);

    // Set by the fight screen every frame.
    Color color{0.6f, 0.6f, 0.6f, 1.0f};
    float facing = 1.0f;
    FighterPose pose = FighterPose::Idle;
    double poseTime = 0.0;
    int move = -1;
    // Seconds of the white flash of a blow taken.
    double flash = 0.0;

    void Update() override;
    void Draw(Renderer& renderer, const Rect& r) override;

    // The joint angles of a pose, in degrees from straight down, positive toward the facing.
    struct Angles {
        float lean, backUpper, backFore, frontUpper, frontFore;
        float backThigh, backShin, frontThigh, frontShin, drop;
    };
    static Angles Target(FighterPose pose, double poseTime, int move);
    const Angles& angles() const { return angles_; }

  private:
    Angles angles_ = Target(FighterPose::Idle, 0.0, -1);
    bool settled_ = false;
    // The pose's own clock: it follows poseTime while the fight runs and goes on by itself
    // once the fight stands still (the knockout's fall after the last blow).
    FighterPose shownPose_ = FighterPose::Idle;
    double shownPoseTime_ = -1.0;
    double clock_ = 0.0;
};

class FightEffects : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    static constexpr std::size_t kSlots = 8;

    // The stage line (canvas x) maps onto this object's width; `ground` is the canvas y of
    // the fighters' feet.
    float ground = 560.0f;
    // The shots in flight come from here (set by the fight screen, may be null).
    const Fight* fight = nullptr;

    // A spark at canvas point (x, y) and the damage figure above it.
    void Spark(float x, float y, bool blocked, bool heavy, float damage);
    int liveSparks() const;
    void Clear();

    void Update() override;
    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    struct Burst {
        float x = 0.0f, y = 0.0f;
        double age = -1.0;  // < 0: free
        bool blocked = false, heavy = false;
        char figure[16] = {};
    };
    std::array<Burst, kSlots> bursts_{};
    std::size_t next_ = 0;
};

}  // namespace fd
