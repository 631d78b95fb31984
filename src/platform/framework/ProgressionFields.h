// The sixteen progression values of a fighter, in the order the roster file keeps them: life
// points, then the game's progression block. Every list of them (the fighter record, the saved
// record, the save file's member table, the fast decoder, the game manager's copies, the save
// tool's JSON names) expands this one table, so a new value is one line here.
//
//   #define DECLARE(type, name) type name = 0;
//   FD_PROGRESSION_FIELDS(DECLARE)
//
// type is std::int32_t or float; the save files know no other.
#pragma once

#include <cstdint>

#define FD_PROGRESSION_FIELDS(X)                      \
    X(std::int32_t, lifePoints)                       \
    X(std::int32_t, currentLevel)                     \
    X(std::int32_t, maxLevel)                         \
    X(float, currentXP)                               \
    X(float, XPForNextLevel)                          \
    X(std::int32_t, fuseLevel)                        \
    X(std::int32_t, overall)                          \
    X(std::int32_t, energyNeededToFuse)               \
    X(std::int32_t, maxAttack)                        \
    X(std::int32_t, maxToughness)                     \
    X(std::int32_t, maxHP)                            \
    X(std::int32_t, maxSpecialAttackPower)            \
    X(std::int32_t, goldNeededToUpgradeAttack)        \
    X(std::int32_t, goldNeededToUpgradeSpecialAttack) \
    X(std::int32_t, goldNeededToUpgradeToughness)     \
    X(std::int32_t, goldNeededToUpgradeHP)
