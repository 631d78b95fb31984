// The groups of moves that a fighter's attack, special-attack and toughness stats act on, and
// the experience rules every screen shares.
//
// With L attack moves in the fighter's first move set:
//   normal attacks:  the first hit of moves 0 .. L-4;
//   special attacks: the first hit of moves 12 .. L-2 and the first projectile of move L-1,
//                    except for the fighter named exactly "Vodidav": the first hit of moves
//                    12 .. L-3 and the first projectile of moves 13 .. L-1.
// Hits are visited first, then projectiles, each in move order. A fighter with fewer moves
// (or no move set at all) has smaller or empty groups; the special group is empty below 13
// moves, so its fixed indices never fall outside the move list.
//
// Every visit checks the whole group before it calls back: a move that lacks the hit or
// projectile its group uses throws MoveLayoutError, and nothing has been touched then.
//
//   ForEachNormalAttackHit(fighter, [](Hit& hit) { hit.hitDamage += 2.0f; });
//   ForEachSpecialAttack(fighter, [](MoveSlot slot, Damage& d) { ... slot.move ... });
//   ApplyToughnessOffset(fighter, 2);   // every normal attack's block damage - 2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/framework/FighterDefinition.h"

namespace fd {

// A fighter whose moves do not have the layout its groups use.
class MoveLayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class BlowKind { Hit, Projectile };

// Where a visited damage record sits: its move and whether it is the move's first hit or
// its first projectile.
struct MoveSlot {
    std::size_t move = 0;
    BlowKind kind = BlowKind::Hit;
    friend bool operator==(const MoveSlot&, const MoveSlot&) = default;
};

// The moves of one group: the first hit of moves [hitsBegin, hitsEnd) and the first
// projectile of moves [projectilesBegin, projectilesEnd). Empty ranges have begin == end.
struct MoveGroup {
    std::size_t hitsBegin = 0;
    std::size_t hitsEnd = 0;
    std::size_t projectilesBegin = 0;
    std::size_t projectilesEnd = 0;
    std::size_t size() const { return (hitsEnd - hitsBegin) + (projectilesEnd - projectilesBegin); }
    friend bool operator==(const MoveGroup&, const MoveGroup&) = default;
};

// The fighter whose special attacks follow their own rule.
inline constexpr const char* kProjectileFighterName = "Vodidav";
// First move of the special group.
inline constexpr std::size_t kFirstSpecialMove = 12;

// L: the number of attack moves in the first move set, 0 without a move set.
std::size_t AttackMoveCount(const FighterDefinition& fighter);
// The groups as ranges, without looking at the moves' hits and projectiles.
MoveGroup NormalAttackGroup(const FighterDefinition& fighter);
MoveGroup SpecialAttackGroup(const FighterDefinition& fighter);
// Throws MoveLayoutError naming the fighter and the first move of either group that lacks
// the hit or projectile the group uses.
void CheckMoveGroups(const FighterDefinition& fighter);
// Throws MoveLayoutError for the first move of `group` that lacks its hit or projectile.
// `groupName` ("normal attack", "special attack") goes into the message.
void CheckMoveGroup(const FighterDefinition& fighter, const MoveGroup& group,
                    const char* groupName);

namespace detail {

// Calls fn(record) or fn(slot-or-index, record), whichever the callback takes.
template <typename Fn, typename Index, typename Record>
void Call(Fn& fn, Index index, Record& record) {
    if constexpr (std::is_invocable_v<Fn&, Index, Record&>) {
        fn(index, record);
    } else {
        fn(record);
    }
}

template <typename Fighter, typename Fn>
void VisitNormal(Fighter& fighter, Fn& fn) {
    const MoveGroup group = NormalAttackGroup(fighter);
    CheckMoveGroup(fighter, group, "normal attack");
    if (group.size() == 0) return;
    auto& moves = fighter.moveSets.front().attackMoves;
    for (std::size_t i = group.hitsBegin; i < group.hitsEnd; ++i)
        Call(fn, i, moves[i].hits.front());
}

template <typename Fighter, typename Fn>
void VisitSpecial(Fighter& fighter, Fn& fn) {
    const MoveGroup group = SpecialAttackGroup(fighter);
    CheckMoveGroup(fighter, group, "special attack");
    if (group.size() == 0) return;
    auto& moves = fighter.moveSets.front().attackMoves;
    using DamageRef = std::conditional_t<std::is_const_v<Fighter>, const Damage, Damage>;
    for (std::size_t i = group.hitsBegin; i < group.hitsEnd; ++i) {
        DamageRef& d = moves[i].hits.front();
        Call(fn, MoveSlot{i, BlowKind::Hit}, d);
    }
    for (std::size_t i = group.projectilesBegin; i < group.projectilesEnd; ++i) {
        DamageRef& d = moves[i].projectiles.front();
        Call(fn, MoveSlot{i, BlowKind::Projectile}, d);
    }
}

}  // namespace detail

// fn(Hit&) or fn(std::size_t move, Hit&) for the first hit of every normal attack.
template <typename Fn>
void ForEachNormalAttackHit(FighterDefinition& fighter, Fn&& fn) {
    detail::VisitNormal(fighter, fn);
}
template <typename Fn>
void ForEachNormalAttackHit(const FighterDefinition& fighter, Fn&& fn) {
    detail::VisitNormal(fighter, fn);
}

// fn(Damage&) or fn(MoveSlot, Damage&) for every special attack (special hits, then
// special projectiles).
template <typename Fn>
void ForEachSpecialAttack(FighterDefinition& fighter, Fn&& fn) {
    detail::VisitSpecial(fighter, fn);
}
template <typename Fn>
void ForEachSpecialAttack(const FighterDefinition& fighter, Fn&& fn) {
    detail::VisitSpecial(fighter, fn);
}

// Each adds float(offset) to, or subtracts it from, every targeted value; the group is
// checked first, so a bad layout throws before anything changes.
// Attack: each normal attack's first-hit hit damage + offset.
void ApplyAttackOffset(FighterDefinition& fighter, std::int32_t offset);
// Special attack: each special attack's hit damage + offset.
void ApplySpecialAttackOffset(FighterDefinition& fighter, std::int32_t offset);
// Toughness: each normal attack's first-hit block damage - offset.
void ApplyToughnessOffset(FighterDefinition& fighter, std::int32_t offset);

// The experience bar, currentXP / XPForNextLevel in float32: past a threshold of 0 it is
// infinite (a full bar), and 0 / 0 reads 0. The value is not clamped; a slider clamps it to
// 0..1.
float ExperienceBar(const FighterDefinition& fighter);

// The level-up rule: when currentXP >= XPForNextLevel and currentLevel < maxLevel,
// currentXP loses XPForNextLevel, XPForNextLevel doubles and currentLevel rises by one.
// Applied once per call; returns whether the fighter levelled up.
bool ApplyLevelUpRule(FighterDefinition& fighter);
// currentXP += amount, then the level-up rule once. Returns whether the fighter levelled up.
bool GainExperience(FighterDefinition& fighter, float amount);

}  // namespace fd
