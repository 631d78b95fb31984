// The framework's record of one fighter: what a fight needs (name, sounds, colour, life points,
// the moves with their damage values) and the game's progression block (level, experience,
// fuse level, stat caps and upgrade prices).
//
// The framework creates and owns these records, one per fighter, and hands out references
// through its rosters; the game reads and changes them in place and never creates or frees
// one. Plain data: the rules that act on it (move groups, level-ups) live in the game layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/ProgressionFields.h"
#include "platform/render/Geometry.h"

namespace fd {

struct FighterLook;

// The two damage values every blow carries.
struct Damage {
    float hitDamage = 0.0f;    // dealt when the blow lands
    float blockDamage = 0.0f;  // dealt when the opponent blocks
};

// One hit of a melee move.
struct Hit : Damage {};

// One projectile that a move throws.
struct Projectile : Damage {};

struct AttackMove {
    std::string name;
    std::vector<Hit> hits;
    std::vector<Projectile> projectiles;
};

struct MoveSet {
    std::vector<AttackMove> attackMoves;
};

struct FighterDefinition {
    std::string characterName;
    std::string description;
    // Name of the clip played when the fighter is chosen on the selection screen.
    std::string selectionSound;
    // Life points (the health stat) and the progression block, in the order the roster file
    // keeps them.
#define FD_DECLARE_PROGRESSION_FIELD(type, name) type name = 0;
    FD_PROGRESSION_FIELDS(FD_DECLARE_PROGRESSION_FIELD)
#undef FD_DECLARE_PROGRESSION_FIELD

    // Only the first move set is used by the game.
    std::vector<MoveSet> moveSets;

    // Colour of the fighter's card and the main colour of its figure in a fight.
    Color color;
    // How its figure and portrait are drawn (FighterLook.h); null for a plain figure.
    std::shared_ptr<const FighterLook> figure;
};

}  // namespace fd
