// One step of a fighter's stats, applied to the fighter and booked in the game manager's
// stat offsets, so that the next start re-applies exactly what the player saw.
//
// A step says how much the fighter's figures move: `attack` is added to the first-hit hit
// damage of every normal attack, `specialAttack` to the hit damage of every special attack,
// `toughness` is taken from the first-hit block damage of every normal attack, and `life` is
// added to the life points. The same four numbers go into `attackOffset`,
// `specialAttackOffset`, `toughnessOffset` and `healthOffset` at the fighter's roster index.
//
// The card collection's upgrades and level-up, fusing and the victory's level-up each step
// with their own figures:
//
//   StepStats(manager, fighter, index, StatStep{.attack = 2, .specialAttack = 2,
//                                               .toughness = 2, .life = 100});
#pragma once

#include <cstddef>
#include <cstdint>

namespace fd {

class GameManager;
struct FighterDefinition;

struct StatStep {
    std::int32_t attack = 0;
    std::int32_t specialAttack = 0;
    std::int32_t toughness = 0;
    std::int32_t life = 0;
};

// Changes the fighter's damage values and life points by `step`. The move groups are checked
// first (MoveLayoutError), so a fighter whose moves cannot take the step is left unchanged.
// Life is added saturated at the int32 limits.
void ApplyStatStep(FighterDefinition& fighter, const StatStep& step);

// Adds `step` to the offsets at `index` (toughness, special attack, attack, then health),
// saturated at the int32 limits. Throws std::out_of_range for an index past the roster.
void BookStatStep(GameManager& manager, std::size_t index, const StatStep& step);

// Both: checks the index and the moves, then applies and books. Nothing changes when either
// check throws. Saves nothing: the caller saves the roster when its operation is complete.
void StepStats(GameManager& manager, FighterDefinition& fighter, std::size_t index,
               const StatStep& step);

}  // namespace fd
