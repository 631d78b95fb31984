// A fighter drawn as a card: a frame in the fighter's colour holding the name, level, fuse
// level, life points and two damage figures (the averages of the fighter's normal and of
// its other attack moves, as the fight uses them). The card object is named after the
// fighter, so scripts reach it as `player1Cards/Zahak`.
//
// The framework's screens show these cards where the game adds no cards of its own.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/render/Geometry.h"

namespace fd {

struct FighterDefinition;
class FrameworkScreen;

class FighterCardView {
  public:
    static constexpr Vec2 kSize{400.0f, 540.0f};
    // Adds the card as a child of `parent`, centred at `centre` (relative to the parent).
    static GameObject& Add(GameObject& parent, const FighterDefinition& fighter, Vec2 centre,
                           Vec2 size = kSize);
    // Fills the two players' card areas of a screen: through the game's card loader when the
    // screen's root carries one (PlayerCardLoader), else with a framework card of each
    // player's fighter.
    static void ShowPlayerCards(FrameworkScreen& screen, GameObject& player1Cards,
                                GameObject& player2Cards);
};

}  // namespace fd
