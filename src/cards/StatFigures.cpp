/*
 * Reduces a fighter's move damage to the whole numbers its card shows, and converts between
 * figures and label text. Raw sums feed averages, and each average is rounded once. The overall
 * rating is then built from the already rounded attack figures and the raw block sum. Nothing is
 * stored between calls, so a changed fighter needs its figures computed again.
 */
#include "cards/StatFigures.h"

#include <charconv>
#include <cmath>

#include "core/MoveGroups.h"
#include "platform/engine/Mathf.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

namespace {

// The number of normal attacks as the divisor of their average.
float NormalAttackCount(const FighterDefinition& fighter) {
    return static_cast<float>(NormalAttackGroup(fighter).size());
}

// A zero count gives 0 here, because 0 / 0 would put NaN into the figures.
float Average(float sum, float count) {
    return count > 0.0f ? sum / count : 0.0f;
}

// A figure is a whole number shown as one: a negative value that rounds to zero is 0, not -0
// (adding +0 turns -0 into +0 and leaves every other value as it is).
float WholeFigure(float v) {
    return Mathf::RoundHalfToEven(v) + 0.0f;
}

}  // namespace

float NormalHitDamageSum(const FighterDefinition& fighter) {
    float sum = 0.0f;
    ForEachNormalAttackHit(fighter, [&sum](const Hit& hit) { sum += hit.hitDamage; });
    return sum;
}

float SpecialHitDamageSum(const FighterDefinition& fighter) {
    float sum = 0.0f;
    ForEachSpecialAttack(fighter, [&sum](const Damage& d) { sum += d.hitDamage; });
    return sum;
}

float NormalBlockDamageSum(const FighterDefinition& fighter) {
    float sum = 0.0f;
    ForEachNormalAttackHit(fighter, [&sum](const Hit& hit) { sum += hit.blockDamage; });
    return sum;
}

float AttackFigure(const FighterDefinition& fighter) {
    return WholeFigure(Average(NormalHitDamageSum(fighter), NormalAttackCount(fighter)));
}

float SpecialAttackFigure(const FighterDefinition& fighter) {
    return WholeFigure(SpecialHitDamageSum(fighter) / 3.0f);
}

float ToughnessFigure(const FighterDefinition& fighter) {
    const float average = Average(NormalBlockDamageSum(fighter), NormalAttackCount(fighter));
    // The average is rounded before the subtraction, which can change the result: maximum 101 and
    // average 12.5 give 101 - 12 = 89, while rounding 88.5 would give 88. Lower block damage means
    // higher toughness, and a negative average lifts the figure above maxToughness.
    return static_cast<float>(fighter.maxToughness) - WholeFigure(average);
}

// Upgrades can push the block sum below zero, so its size counts: 30, 20 and -40 give 90 / 3 = 30.
std::int32_t OverallRating(float attack, float specialAttack, float toughnessSum) {
    return Mathf::RoundToInt((attack + specialAttack + std::fabs(toughnessSum)) / 3.0f);
}

StatFigures ComputeStatFigures(const FighterDefinition& fighter) {
    CheckMoveGroups(fighter);
    StatFigures s;
    s.attack = AttackFigure(fighter);
    s.specialAttack = SpecialAttackFigure(fighter);
    s.toughnessSum = NormalBlockDamageSum(fighter);
    s.toughness = ToughnessFigure(fighter);
    s.overall = OverallRating(s.attack, s.specialAttack, s.toughnessSum);
    return s;
}

const char* FuseNumeral(std::int32_t fuseLevel) {
    switch (fuseLevel) {
        case 1:
            return "I";
        case 2:
            return "II";
        case 3:
            return "III";
        default:
            return nullptr;
    }
}

std::optional<std::int32_t> ParseDisplayedFigure(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit, so "12.5" yields 12 with ptr at the
    // dot, and the end test rejects it.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace fd
