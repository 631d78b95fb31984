/*
 * Changes a fighter's stats by a step and adds the same amounts to the manager's offsets for that
 * roster index. StepStats does both; ApplyStatStep works on the fighter alone and BookStatStep on
 * the manager alone. Life points and booked offsets are added with saturation.
 */
#include "core/StatStep.h"

#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "platform/engine/Mathf.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

namespace {

void CheckIndex(std::size_t index) {
    if (index >= kRosterSize) {
        throw std::out_of_range("stat step: roster index " + std::to_string(index) +
                                " is outside the roster of " + std::to_string(kRosterSize));
    }
}

}  // namespace

void ApplyStatStep(FighterDefinition& fighter, const StatStep& step) {
    // Runs ahead of the first change to the fighter.
    CheckMoveGroups(fighter);
    // A stat the step leaves alone is not touched at all (adding 0 would turn -0 into 0).
    if (step.attack != 0) ApplyAttackOffset(fighter, step.attack);
    if (step.specialAttack != 0) ApplySpecialAttackOffset(fighter, step.specialAttack);
    if (step.toughness != 0) ApplyToughnessOffset(fighter, step.toughness);
    fighter.lifePoints = Mathf::SaturatingAdd(fighter.lifePoints, step.life);
}

void BookStatStep(GameManager& manager, std::size_t index, const StatStep& step) {
    CheckIndex(index);
    const auto add = [index](StatOffsets& offsets, std::int32_t amount) {
        offsets[index] = Mathf::SaturatingAdd(offsets[index], amount);
    };
    add(manager.toughnessOffset, step.toughness);
    add(manager.specialAttackOffset, step.specialAttack);
    add(manager.attackOffset, step.attack);
    add(manager.healthOffset, step.life);
}

void StepStats(GameManager& manager, FighterDefinition& fighter, std::size_t index,
               const StatStep& step) {
    // BookStatStep checks the index too, but by then the fighter has changed; checking here first
    // makes a bad index throw with fighter and manager both untouched.
    CheckIndex(index);
    ApplyStatStep(fighter, step);
    BookStatStep(manager, index, step);
}

}  // namespace fd
