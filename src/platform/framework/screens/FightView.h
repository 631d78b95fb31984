// What the fight screen draws besides its widgets and figures (FighterFigure.h): the blows'
// effects on an object over the stage (FightEffects: hit and block sparks, floating damage
// figures, projectiles in flight), drawn by the game itself, allocating nothing once the
// screen is shown.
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
