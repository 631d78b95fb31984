// What the fight screen draws besides its widgets and figures (FighterFigure.h): the blows'
// effects on an object over the stage (FightEffects: hit and block sparks, floating damage
// figures, projectiles in flight, the cue over a fighter winding up a blow) and the fighters'
// life bars (LifeBar), drawn by the game itself, allocating nothing once the screen is shown.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Ui.h"
#include "platform/framework/Fight.h"

namespace fd {

class BehaviourCatalog;

class FightEffects : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    static constexpr std::size_t kSlots = 8;

    // Projectiles fly this high over the ground.
    static constexpr float kShotHeight = 250.0f;
    // The wind-up cue hangs this high over the ground.
    static constexpr float kCueHeight = 600.0f;

    // The stage line (canvas x) maps onto this object's width, which the fight's camera
    // scales; `ground` is the canvas y of the fighters' feet.
    float ground = 560.0f;
    // The shots in flight and the wind-ups come from here (set by the fight screen, may be
    // null).
    const Fight* fight = nullptr;
    // The player whose wind-ups get the cue (the computer's side), 0 for none.
    int cuePlayer = 2;
    // Set while the fight stands still for a blow: the sparks hold.
    bool frozen = false;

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
    // `scale`: the camera's zoom, as the object's rectangle shows it.
    void DrawShot(Renderer& renderer, Vec2 p, int owner, float spin, float scale);
    void DrawCue(Renderer& renderer, Vec2 p, float share, float scale);
    std::array<Burst, kSlots> bursts_{};
    std::size_t next_ = 0;
};

// A life bar whose loss shows twice: the life left at once, and a lighter trailing segment
// for the damage just taken, which holds a moment and then drains down to it. Set with
// SetValue like any slider (0..1); `mirrored` fills from the right (player 2's side).
class LifeBar : public Slider {
  public:
    static void Register(BehaviourCatalog& catalog);
    // The damage segment holds this long after the last loss, then drains at kDrainPerSecond
    // of the whole bar.
    static constexpr double kTrailHoldSeconds = 0.45;
    static constexpr float kDrainPerSecond = 0.6f;

    Color trail{1.0f, 0.85f, 0.55f, 1.0f};
    bool mirrored = false;

    // Where the trailing segment ends (>= value()).
    float trailing() const { return trailing_; }
    // A fresh bar: the trail jumps to the value (a new fight).
    void Reset();
    void Update() override;
    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    float trailing_ = 0.0f;
    float last_ = 0.0f;
    double hold_ = 0.0;
};

}  // namespace fd
