/*
 * Turns the size of a fighter's first move set into index ranges, checks that the moves in those
 * ranges have the hit or projectile they need, and changes stats and experience on the fighter in
 * place. The range functions look only at the move count and the name; the checks look at the
 * moves themselves. The three offset functions go through the visiting templates of the header,
 * which compute the range, check it and only then call the lambda. Offsets are added to what is
 * already there, so applying one twice counts it twice.
 */
#include "core/MoveGroups.h"

#include <limits>
#include <string>

namespace fd {

namespace {

const std::vector<AttackMove>* AttackMoves(const FighterDefinition& fighter) {
    if (fighter.moveSets.empty()) return nullptr;
    return &fighter.moveSets.front().attackMoves;
}

[[noreturn]] void ThrowMissing(const FighterDefinition& fighter, std::size_t move,
                               const AttackMove& m, const char* groupName, const char* what) {
    throw MoveLayoutError("fighter \"" + fighter.characterName + "\": " + groupName + " move " +
                          std::to_string(move) + " (\"" + m.name + "\") has no " + what);
}

}  // namespace

std::size_t AttackMoveCount(const FighterDefinition& fighter) {
    const auto* moves = AttackMoves(fighter);
    return moves ? moves->size() : 0;
}

MoveGroup NormalAttackGroup(const FighterDefinition& fighter) {
    const std::size_t count = AttackMoveCount(fighter);
    MoveGroup group;
    // The last three moves are left out: 16 moves give the range 0 to 13, and 3 or fewer give an
    // empty one. The test comes first because the count is unsigned and 2 - 3 would wrap around.
    group.hitsEnd = count > 3 ? count - 3 : 0;
    return group;
}

MoveGroup SpecialAttackGroup(const FighterDefinition& fighter) {
    const std::size_t count = AttackMoveCount(fighter);
    MoveGroup group;
    // Below 13 moves the fixed first special move does not exist; the group stays empty.
    if (count <= kFirstSpecialMove) return group;
    group.hitsBegin = kFirstSpecialMove;
    if (fighter.characterName == kProjectileFighterName) {
        // Hits 12 .. L-3 (none when L < 15), projectiles 13 .. L-1 (none when L == 13).
        group.hitsEnd = count >= kFirstSpecialMove + 3 ? count - 2 : kFirstSpecialMove;
        group.projectilesBegin = kFirstSpecialMove + 1;
        // With exactly 13 moves the end stays at 13, so that it never falls below the begin and
        // size() cannot wrap.
        group.projectilesEnd = count > kFirstSpecialMove + 1 ? count : kFirstSpecialMove + 1;
    } else {
        // Hits 12 .. L-2 (none when L == 13), the projectile of move L-1.
        group.hitsEnd = count - 1;
        group.projectilesBegin = count - 1;
        group.projectilesEnd = count;
    }
    return group;
}

void CheckMoveGroup(const FighterDefinition& fighter, const MoveGroup& group,
                    const char* groupName) {
    // Has to come before the next line: without a move set AttackMoves returns null, and only a
    // non-empty group proves that there is a list.
    if (group.size() == 0) return;
    const auto& moves = *AttackMoves(fighter);
    for (std::size_t i = group.hitsBegin; i < group.hitsEnd; ++i) {
        if (moves[i].hits.empty()) ThrowMissing(fighter, i, moves[i], groupName, "hit");
    }
    for (std::size_t i = group.projectilesBegin; i < group.projectilesEnd; ++i) {
        if (moves[i].projectiles.empty()) {
            ThrowMissing(fighter, i, moves[i], groupName, "projectile");
        }
    }
}

void CheckMoveGroups(const FighterDefinition& fighter) {
    CheckMoveGroup(fighter, NormalAttackGroup(fighter), "normal attack");
    CheckMoveGroup(fighter, SpecialAttackGroup(fighter), "special attack");
}

void ApplyAttackOffset(FighterDefinition& fighter, std::int32_t offset) {
    const float amount = static_cast<float>(offset);
    ForEachNormalAttackHit(fighter, [amount](Hit& hit) { hit.hitDamage += amount; });
}

void ApplySpecialAttackOffset(FighterDefinition& fighter, std::int32_t offset) {
    const float amount = static_cast<float>(offset);
    ForEachSpecialAttack(fighter, [amount](Damage& d) { d.hitDamage += amount; });
}

void ApplyToughnessOffset(FighterDefinition& fighter, std::int32_t offset) {
    const float amount = static_cast<float>(offset);
    ForEachNormalAttackHit(fighter, [amount](Hit& hit) { hit.blockDamage -= amount; });
}

float ExperienceBar(const FighterDefinition& fighter) {
    const float xp = fighter.currentXP;
    if (fighter.XPForNextLevel == 0.0f) {
        // What the float32 division gives, without dividing by zero: +-infinity, 0 / 0 as 0.
        constexpr float inf = std::numeric_limits<float>::infinity();
        return xp > 0.0f ? inf : xp < 0.0f ? -inf : 0.0f;
    }
    return xp / fighter.XPForNextLevel;
}

bool ApplyLevelUpRule(FighterDefinition& fighter) {
    // currentLevel < maxLevel also keeps the + 1 from overflowing; a NaN never levels up.
    if (!(fighter.currentXP >= fighter.XPForNextLevel) ||
        fighter.currentLevel >= fighter.maxLevel) {
        return false;
    }
    // The old threshold is subtracted before it doubles. With 350 XP and a threshold of 100, the
    // fighter keeps 250 and the threshold becomes 200; the next level waits for another call.
    fighter.currentXP -= fighter.XPForNextLevel;
    fighter.XPForNextLevel *= 2.0f;
    fighter.currentLevel += 1;
    return true;
}

bool GainExperience(FighterDefinition& fighter, float amount) {
    fighter.currentXP += amount;
    return ApplyLevelUpRule(fighter);
}

}  // namespace fd
