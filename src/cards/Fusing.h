// Fusing: energy buys a fighter one fuse level (1 to 2, 2 to 3) and a bonus on its damage
// values and life points. The card collection screen fuses the shown fighter, the card stats
// panel a fighter given by roster index; both go through FuseFighter.
//
// The step x depends on the fuse level before fusing: 10 at level 1, 20 at level 2, 0 at
// level 0 or below; level 3 or more is refused. A fuse then, in this order:
//   pays energyNeededToFuse and saves the wallet file;
//   adds x to every normal and special attack's hit damage, takes x from every normal
//   attack's block damage;
//   adds gain = round(20 x + lifePoints) (float32, ties to even) to lifePoints, so the life
//   points double plus 20 x;
//   raises the fuse level; books x in the three damage offsets and gain in the health offset
//   at `offsetIndex`; saves the roster file.
// Every int32 result saturates at the int32 limits instead of overflowing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fd {

class GameManager;
struct FighterDefinition;

// The damage step of a fuse from `fuseLevel` (meaningful below level 3).
float FuseStep(std::int32_t fuseLevel);

// True when `fighter` can be fused no further (its fuse level is above 2).
bool FuseAtTop(const FighterDefinition& fighter);

// Fuses `fighter` with the manager's in-memory wallet (the wallet file is not re-read).
// Returns false, with nothing changed or saved, when the energy falls short (or the cost is
// negative), the fuse level is above 2, or the save fails (GameManager::Transact). Throws
// std::out_of_range when offsetIndex is past the offset arrays and MoveLayoutError for a fighter
// whose moves lack a blow the bonus acts on, both before anything changes.
bool FuseFighter(GameManager& manager, FighterDefinition& fighter, std::size_t offsetIndex);

}  // namespace fd
